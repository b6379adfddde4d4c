#pragma once
// Appends UI geometry to an overlay list: takes canvas units (y up), writes pixels (y down), and merges
// neighbouring draws that share a texture and a clip rectangle into one batch.
#include <optional>

#include "engine/render/Renderer.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

struct UiVertex {
    Vec2 position;  // canvas units
    Vec2 uv;
    Vec4 color;
};

class MeshBuilder {
  public:
    MeshBuilder(DrawList2D& list, float pixelsPerUnit, float screenHeight)
        : list_(list), scale_(pixelsPerUnit), screenHeight_(screenHeight) {}

    // Clip in canvas units; nullopt draws unclipped.
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }
    Vec2 ToPixels(Vec2 canvas) const { return {canvas.x * scale_, screenHeight_ - canvas.y * scale_}; }

    // uvTopLeft belongs to the rect's top-left corner (max y).
    void Quad(TextureId texture, bool alphaTexture, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight,
              const Vec4& color);
    // Triangle list over the given vertices (indices into `vertices`).
    void Triangles(TextureId texture, bool alphaTexture, const UiVertex* vertices, size_t vertexCount,
                   const std::uint32_t* indices, size_t indexCount);

  private:
    Batch2D& BatchFor(TextureId texture, bool alphaTexture);

    DrawList2D& list_;
    float scale_;
    float screenHeight_;
    std::optional<Rect> clip_;
};

}  // namespace engine::ui
