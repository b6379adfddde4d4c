#include "engine/render/OverlayCover.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool CoversFrame(const Batch2D& batch, int width, int height) {
    if (batch.alphaTexture || batch.texture != 0) return false;  // only the plain white picture is opaque
    if (!batch.clip) return true;
    const Vec4 r = batch.clipRect;
    return r.x <= 0 && r.y <= 0 && r.x + r.z >= float(width) && r.y + r.w >= float(height);
}

// Whether the two triangles at `at` are the halves of one opaque rectangle of one colour that covers the
// frame; its colour in `color`.
bool IsCoveringQuad(const DrawList2D& list, std::uint32_t at, int width, int height, Vec4& color) {
    std::uint32_t corner[4];
    int corners = 0;
    for (std::uint32_t k = at; k < at + 6; ++k) {
        const std::uint32_t v = list.indices[k];
        if (v >= list.vertices.size()) return false;
        if (std::find(corner, corner + corners, v) != corner + corners) continue;
        if (corners == 4) return false;
        corner[corners++] = v;
    }
    if (corners != 4) return false;
    const Vertex2D& first = list.vertices[corner[0]];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (const std::uint32_t v : corner) {
        const Vertex2D& p = list.vertices[v];
        if (p.color != first.color) return false;
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    if (!(first.color.a >= 1.0f) || !(x0 <= 0 && y0 <= 0 && x1 >= float(width) && y1 >= float(height)))
        return false;
    for (const std::uint32_t v : corner) {
        const Vec2 p = list.vertices[v].position;
        if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    }
    // Four distinct corners of the rectangle; the triangles are its two halves when the two corners they
    // share lie across a diagonal (sharing an edge, they would overlap and leave a corner bare).
    std::uint32_t shared[2];
    int n = 0;
    for (std::uint32_t a = at; a < at + 3; ++a)
        for (std::uint32_t b = at + 3; b < at + 6; ++b)
            if (list.indices[a] == list.indices[b] && n < 2) shared[n++] = list.indices[a];
    if (n != 2) return false;
    const Vec2 p = list.vertices[shared[0]].position, q = list.vertices[shared[1]].position;
    if (p.x == q.x || p.y == q.y) return false;
    color = first.color;
    return true;
}

}  // namespace

OverlayCover FindOverlayCover(const std::vector<DrawList2D>& lists, int width, int height) {
    OverlayCover cover;
    for (std::size_t l = lists.size(); l-- > 0;) {
        const DrawList2D& list = lists[l];
        for (std::size_t b = list.batches.size(); b-- > 0;) {
            const Batch2D& batch = list.batches[b];
            if (!CoversFrame(batch, width, height)) continue;
            if (std::size_t(batch.firstIndex) + batch.indexCount > list.indices.size()) continue;
            // Back from the last pair of triangles, a triangle at a time.
            for (std::int64_t k = std::int64_t(batch.indexCount) / 3 * 3 - 6; k >= 0; k -= 3) {
                const auto at = std::uint32_t(batch.firstIndex + k);
                if (!IsCoveringQuad(list, at, width, height, cover.color)) continue;
                cover.found = true;
                cover.list = l;
                cover.batch = b;
                cover.resumeIndex = at + 6;
                return cover;
            }
        }
    }
    return cover;
}

}  // namespace engine
