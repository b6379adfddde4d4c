#pragma once
// The window's renderer: draws the main camera's view of the mesh renderers and particle systems with
// ambient, directional light, linear fog and a sky gradient, then the overlays, into the window's own
// buffer, or, off-screen and when the last frame must be kept, into a buffer of its own copied to the
// window. It puts together the window (Display), what lives on the GPU (GLDevice) and the drawing steps
// (RenderPasses.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Antialiasing.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderSetup.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;
class InputService;
class Display;
struct OverlayCover;

class GLRenderer : public Renderer {
  public:
    struct Backend;
    // Opens the window and the GL context, builds the shaders and adds the renderer to `engine` as a
    // service; null with `error` on failure (the engine is then left as it was).
    static GLRenderer* Start(Engine& engine, const VideoOptions& options, std::string* error);

    GLRenderer(std::unique_ptr<Backend> backend, Engine& engine);
    ~GLRenderer() override;

    bool headless() const override { return false; }
    TextureId CreateTexture(int width, int height, TextureFormat format, const void* pixels) override;
    void UpdateTexture(TextureId id, int width, int height, TextureFormat format,
                       const void* pixels) override;
    void DestroyTexture(TextureId id) override;
    unsigned long long texturesLost() const override;
    // Lists submitted before this frame's EndFrame are drawn in it.
    void SubmitOverlay(const DrawList2D& list) override;
    bool SaveScreenshot(const std::string& path, std::string* error) override;
    // The last rendered frame as RGBA rows from the bottom up, as SaveScreenshot would write it; empty
    // when it is gone (see SaveScreenshot).
    std::vector<unsigned char> ReadLastFrame();
    void PrepareDrawStates() override;

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    // Window events go to `input` from now on (as one of its sources) instead of being pumped here.
    void AttachInput(InputService& input);
    // The fullscreen key (F11, Alt+Enter) switches between the window and desktop full screen; the
    // listener hears each switch made (to keep the choice for the next start).
    void SetFullscreenListener(std::function<void(bool fullscreen)> listener);
    void SetTargetFrameRate(int framesPerSecond);
    bool vsyncActive() const;
    bool gles() const;
    std::string glVersion() const;
    int drawableWidth() const;
    int drawableHeight() const;
    const FrameStats& lastFrameStats() const;
    // The frames' anti-aliasing, as chosen when the renderer started.
    const SampleChoice& antialiasing() const;
    long long framesRendered() const;
    // Blocks until the GL work of the frame is done (benchmarks).
    void Finish();

    Display& display();
    // Takes the GL context away and makes a new one, as a phone may while the game is in the background;
    // the next frame builds the GPU's side again. False with `error` when no new context can be made.
    bool SimulateContextLoss(std::string* error);

  private:
    void DrawScene();
    // A frame the overlay hides but for its own layers from `cover` on.
    void DrawCovered(const OverlayCover& cover);
    void RecoverContext();
    std::unique_ptr<Backend> b_;
};

}  // namespace engine
