/*
 * Converts shapes to pixel vertices and appends them to a shared draw list, grouped into batches
 * of consecutive indices. Quad reduces to Triangles, which asks BatchFor for a batch before adding
 * its indices. Batches keep the order of the calls, so later shapes stay on top of earlier ones.
 */
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

Batch2D& MeshBuilder::BatchFor(TextureId texture, bool alphaTexture) {
    Vec4 clipRect{};
    if (clip_) {
        // Pixels run downwards, so the clip's top-left is its min x and max y.
        const Vec2 topLeft = ToPixels({clip_->min.x, clip_->max.y});
        clipRect = {topLeft.x, topLeft.y, clip_->width() * scale_, clip_->height() * scale_};
    }
    const std::uint32_t at = std::uint32_t(list_.indices.size());
    if (!list_.batches.empty()) {
        Batch2D& last = list_.batches.back();
        // Only the latest batch may grow, since joining an older one would change drawing order.
        // Its range must also end exactly at the list's end, or the new indices would fall outside
        // it.
        if (last.texture == texture && last.alphaTexture == alphaTexture && last.clip == clip_.has_value() &&
            (!last.clip || last.clipRect == clipRect) && last.firstIndex + last.indexCount == at)
            return last;
    }
    Batch2D b;
    b.texture = texture;
    b.alphaTexture = alphaTexture;
    b.firstIndex = at;
    b.clip = clip_.has_value();
    b.clipRect = clipRect;
    list_.batches.push_back(b);
    return list_.batches.back();
}

void MeshBuilder::Quad(TextureId texture, bool alphaTexture, const Rect& r, Vec2 uv0, Vec2 uv1,
                       const Vec4& color) {
    const UiVertex v[4] = {{{r.min.x, r.max.y}, uv0, color},
                           {{r.max.x, r.max.y}, {uv1.x, uv0.y}, color},
                           {{r.max.x, r.min.y}, uv1, color},
                           {{r.min.x, r.min.y}, {uv0.x, uv1.y}, color}};
    static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, alphaTexture, v, 4, idx, 6);
}

void MeshBuilder::Triangles(TextureId texture, bool alphaTexture, const UiVertex* vertices,
                            size_t vertexCount, const std::uint32_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    Batch2D& batch = BatchFor(texture, alphaTexture);
    // Shifts the caller's indices past existing vertices: a second quad after a first has base 4
    // and writes 4, 5, 6, 4, 6, 7.
    const std::uint32_t base = std::uint32_t(list_.vertices.size());
    for (size_t i = 0; i < vertexCount; ++i)
        list_.vertices.push_back({ToPixels(vertices[i].position), vertices[i].uv, vertices[i].color});
    for (size_t i = 0; i < indexCount; ++i) list_.indices.push_back(base + indices[i]);
    batch.indexCount += std::uint32_t(indexCount);
}

}  // namespace engine::ui
