/*
 * Texture ids count up whatever the size or pixels, and a screenshot request fails with a reason.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

TextureId NullRenderer::CreateTexture(int, int, TextureFormat, const void*) { return next_++; }

bool NullRenderer::SaveScreenshot(const std::string& path, std::string* error) {
    if (error) *error = "cannot write the screenshot '" + path + "': a headless run renders no frames";
    return false;
}

}  // namespace engine
