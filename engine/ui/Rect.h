#pragma once
// Axis-aligned rectangles and the scale-and-offset maps between UI spaces (canvas units, y up).
#include <algorithm>

#include "engine/core/Math.h"

namespace engine::ui {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    static Rect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    // Min edges inclusive, max edges exclusive, so neighbouring rects never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    bool operator==(const Rect&) const = default;
};

// p -> p * scale + offset; rect transforms only scale and move, so rects stay axis-aligned.
struct Affine2 {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    Vec2 Inverse(Vec2 p) const {
        return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0, scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
    }
    Rect Apply(const Rect& r) const {
        const Vec2 a = Apply(r.min), b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // This map after `inner`: (this ∘ inner)(p) = this(inner(p)).
    Affine2 After(const Affine2& inner) const { return {scale * inner.scale, scale * inner.offset + offset}; }
};

}  // namespace engine::ui
