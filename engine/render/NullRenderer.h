#pragma once
// The renderer of headless runs: hands out texture ids, takes overlays and draws nothing.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    bool headless() const override { return true; }
    TextureId CreateTexture(int width, int height, TextureFormat format, const void* pixels) override;
    void UpdateTexture(TextureId, int, int, TextureFormat, const void*) override {}
    void DestroyTexture(TextureId) override {}
    void SubmitOverlay(const DrawList2D&) override { ++overlaysSubmitted_; }
    bool SaveScreenshot(const std::string& path, std::string* error) override;

    long long overlaysSubmitted() const { return overlaysSubmitted_; }

  private:
    TextureId next_ = 1;
    long long overlaysSubmitted_ = 0;
};

}  // namespace engine
