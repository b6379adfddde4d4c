/*
 * Checks the requested size, then starts one of two renderers and exposes it as Renderer, so the
 * rest of the engine finds it the same way in both modes.
 */
#include "engine/render/RenderSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"

namespace engine {

bool StartVideo(Engine& engine, const VideoOptions& options, std::string* error) {
    if (options.width <= 0 || options.height <= 0) {
        if (error) *error = "the window size must be positive";
        return false;
    }
    if (options.headless) {
        Screen::SetSize(options.width, options.height);
        engine.ExposeService<Renderer>(engine.AddService<NullRenderer>());
        return true;
    }
    GLRenderer* renderer = GLRenderer::Start(engine, options, error);
    // Start was given `error`, so a failure returns before anything is exposed as Renderer.
    if (!renderer) return false;
    engine.ExposeService<Renderer>(*renderer);
    if (InputService* input = engine.GetService<InputService>()) renderer->AttachInput(*input);
    return true;
}

}  // namespace engine
