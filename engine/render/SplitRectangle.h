#pragma once
// Whether two triangles make up one axis-aligned rectangle: the test the overlay's cover and the view-filling
// ground both rest on. Internal to the render module.
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

// `six` indexes two triangles; `at(index)` gives a vertex's place on the rectangle's two axes, or nothing
// for an index with no vertex. True when every corner used lies on the rectangle [lo, hi], all four are
// used, and the two the triangles share lie across a diagonal (sharing an edge, the triangles would
// overlap and leave a corner bare).
template <class At>
bool IsSplitRectangle(const std::uint32_t* six, const At& at, Vec2 lo, Vec2 hi) {
    Vec2 p[6];
    bool seen[4] = {};
    for (int k = 0; k < 6; ++k) {
        const std::optional<Vec2> q = at(six[k]);
        if (!q) return false;
        p[k] = *q;
        if ((p[k].x != lo.x && p[k].x != hi.x) || (p[k].y != lo.y && p[k].y != hi.y)) return false;
        seen[(p[k].x == hi.x ? 1 : 0) + (p[k].y == hi.y ? 2 : 0)] = true;
    }
    if (!(seen[0] && seen[1] && seen[2] && seen[3]) || lo.x == hi.x || lo.y == hi.y) return false;
    Vec2 shared[2];
    int n = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (p[a] == p[b] && n < 2) shared[n++] = p[a];
    return n == 2 && shared[0].x != shared[1].x && shared[0].y != shared[1].y;
}

}  // namespace engine
