#pragma once
// Overlay lists for tests and benchmarks, a rectangle at a time.
#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine::test_support {

// Adds `rect` (x, y, width, height in pixels) in one colour with the texture spread over it, as two
// triangles split along its diagonal (corners 0-1-2 and 0-2-3); with `sharingAnEdge` the two triangles
// overlap along an edge and leave a corner bare instead.
inline void AddQuad(DrawList2D& list, Vec4 rect, Vec4 color, bool sharingAnEdge = false) {
    const auto base = std::uint32_t(list.vertices.size());
    list.vertices.push_back({{rect.x, rect.y}, {0, 0}, color});
    list.vertices.push_back({{rect.x + rect.z, rect.y}, {1, 0}, color});
    list.vertices.push_back({{rect.x + rect.z, rect.y + rect.w}, {1, 1}, color});
    list.vertices.push_back({{rect.x, rect.y + rect.w}, {0, 1}, color});
    const std::uint32_t last = sharingAnEdge ? base + 1 : base + 2;
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, last, base + 3});
}

}  // namespace engine::test_support
