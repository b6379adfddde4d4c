#pragma once
// What the rest of the engine asks of a renderer: textures and a 2D overlay drawn over the 3D view.
// The GL renderer draws; the null renderer (headless) accepts everything and draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {

using TextureId = std::uint32_t;  // 0: plain white

enum class TextureFormat { R8, RGBA8 };

struct Vertex2D {
    Vec2 position;  // pixels, origin top-left, y down
    Vec2 uv;
    Vec4 color;  // straight (not premultiplied) RGBA
};

// One draw of the overlay: indexed triangles sharing a texture and a clip rectangle.
struct Batch2D {
    TextureId texture = 0;
    bool alphaTexture = false;  // R8 texture used as coverage (text)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;
    Vec4 clipRect{};  // x, y, width, height in pixels
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch2D> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

class Renderer : public Service {
  public:
    virtual bool headless() const = 0;
    // Whether overlay lists are wanted at all; a renderer that draws nothing spares the UI building them.
    virtual bool wantsOverlays() const { return !headless(); }
    virtual TextureId CreateTexture(int width, int height, TextureFormat format, const void* pixels) = 0;
    virtual void UpdateTexture(TextureId id, int width, int height, TextureFormat format,
                               const void* pixels) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // Counts the times the GPU lost every texture (a phone takes the GL context away); an owner that sees
    // it change uploads its textures again with UpdateTexture: the ids stay valid, their pixels do not.
    virtual unsigned long long texturesLost() const { return 0; }
    // Overlay lists are drawn in submission order after the 3D view; they are dropped after each frame.
    virtual void SubmitOverlay(const DrawList2D& list) = 0;
    // Writes the last rendered frame as PNG; false (with `error`) when nothing can be captured.
    virtual bool SaveScreenshot(const std::string& path, std::string* error) = 0;
    // Has the driver compile now what it would compile on first use (each program in each state the
    // frames draw with), so a scene drawn later for the first time does not stall. Draws no pixel.
    virtual void PrepareDrawStates() {}
};

}  // namespace engine
