/*
 * Searches the frame's lists backwards, so the first match is the covering quad drawn last.
 * CoversFrame first rules out a batch by its texture and clip, then IsCoveringQuad checks the
 * vertices of two neighbouring triangles. The colour is written on success alone, so a failed
 * search returns the default cover.
 */
#include "engine/render/OverlayCover.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SplitRectangle.h"

namespace engine {
namespace {

bool CoversFrame(const Batch2D& batch, int width, int height) {
    if (batch.alphaTexture || batch.texture != 0) return false;  // only the plain white picture is opaque
    if (!batch.clip) return true;
    const Vec4 r = batch.clipRect;
    // The clip holds x, y, width and height: (0, 0, 799, 600) fails on an 800 x 600 frame.
    return r.x <= 0 && r.y <= 0 && r.x + r.z >= float(width) && r.y + r.w >= float(height);
}

// Whether the two triangles at `at` are the halves of one opaque rectangle of one colour that covers the
// frame; its colour in `color`.
bool IsCoveringQuad(const DrawList2D& list, std::uint32_t at, int width, int height, Vec4& color) {
    const std::uint32_t* six = &list.indices[at];
    for (int k = 0; k < 6; ++k)
        if (six[k] >= list.vertices.size()) return false;
    const Vertex2D& first = list.vertices[six[0]];
    Vec2 lo = first.position, hi = first.position;
    for (int k = 0; k < 6; ++k) {
        const Vertex2D& v = list.vertices[six[k]];
        if (v.color != first.color) return false;
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Written as negated comparisons so that a NaN alpha or corner is rejected too.
    if (!(first.color.a >= 1.0f) ||
        !(lo.x <= 0 && lo.y <= 0 && hi.x >= float(width) && hi.y >= float(height)))
        return false;
    const auto position = [&](std::uint32_t i) { return std::optional<Vec2>(list.vertices[i].position); };
    // Reaching the frame's edges is not enough: two triangles can span that box and still leave a
    // gap.
    if (!IsSplitRectangle(six, position, lo, hi)) return false;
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
