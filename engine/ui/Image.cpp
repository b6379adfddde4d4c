/*
 * Turns an image's settings into textured geometry in canvas units. Populate works out the colour
 * and canvas rect, leaves early when nothing would show, then takes one route: a nine-cell grid, a
 * whole quad, a cut-down quad or a triangle fan. UvAt ties the partly filled shapes to the sprite
 * by mapping points of the full rect to texture coordinates. The helpers append straight to the
 * mesh and keep no state between calls.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a canvas point to the sprite by its fraction of the rect: the top-left corner gives t = (0,
// 1) and so exactly uvMin. The lower bound on the size avoids division by zero.
Vec2 UvAt(const Sprite& s, const Rect& r, Vec2 p) {
    const Vec2 t = (p - r.min) / glm::max(r.size(), Vec2(1e-6f));
    // uv v grows downwards while canvas y grows upwards.
    return {s.uvMin.x + (s.uvMax.x - s.uvMin.x) * t.x, s.uvMax.y + (s.uvMin.y - s.uvMax.y) * t.y};
}

// Shrinks one side and keeps the centre: a 200x100 rect with a square sprite has aspect 2 > 1, so
// it becomes 100x100 with 50 units free on the left and right. A sprite without a size, or an
// empty rect, is returned unchanged.
Rect FitAspect(const Rect& r, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.empty()) return r;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    Vec2 size = r.size();
    if (size.x / size.y > spriteAspect)
        size.x = size.y * spriteAspect;
    else
        size.y = size.x / spriteAspect;
    const Vec2 c = r.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

void Sliced(MeshBuilder& mesh, const Sprite& s, const Rect& r, const Vec4& color, float unitsPerPixel) {
    // Borders in canvas units, shrunk together when the rect is smaller than both borders.
    float l = s.border.x * unitsPerPixel, b = s.border.y * unitsPerPixel;
    float rt = s.border.z * unitsPerPixel, t = s.border.w * unitsPerPixel;
    // Opposite borders of 30 and 30 in a rect 40 wide scale by 40/60 to 20 each, so they meet
    // without overlapping and the middle column vanishes. The sum > 0 test keeps the division
    // valid.
    const float sx = (l + rt) > r.width() && (l + rt) > 0 ? r.width() / (l + rt) : 1;
    const float sy = (b + t) > r.height() && (b + t) > 0 ? r.height() / (b + t) : 1;
    l *= sx, rt *= sx, b *= sy, t *= sy;
    const float xs[4] = {r.min.x, r.min.x + l, r.max.x - rt, r.max.x};
    const float ys[4] = {r.max.y, r.max.y - t, r.min.y + b, r.min.y};  // top to bottom
    const Vec2 uvPerPixel = (s.uvMax - s.uvMin) / glm::max(s.size, Vec2(1));
    // Texture cuts use the border's own pixels, not the shrunk sizes, so a squeezed corner still
    // shows its whole artwork.
    const float us[4] = {s.uvMin.x, s.uvMin.x + s.border.x * uvPerPixel.x,
                         s.uvMax.x - s.border.z * uvPerPixel.x, s.uvMax.x};
    const float vs[4] = {s.uvMin.y, s.uvMin.y + s.border.w * uvPerPixel.y,
                         s.uvMax.y - s.border.y * uvPerPixel.y, s.uvMax.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect cell{{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}};
            // Missing borders give cells of no width or height, which add no geometry.
            if (cell.width() <= 0 || cell.height() <= 0) continue;
            mesh.Quad(s.texture, false, cell, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, color);
        }
    }
}

// A point on the rect's edge in the direction `angle`, measured in the rect's normalised square.
Vec2 EdgePoint(const Rect& r, float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the direction out to the square: 45 degrees gives
    // (0.707, 0.707), then (1, 1), a corner. The larger component is at least about 0.707, so this
    // cannot divide by zero.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    const Vec2 unit = d / m;  // on the square's boundary
    return r.center() + unit * r.size() * 0.5f;
}

void Radial(MeshBuilder& mesh, const Sprite& s, const Rect& r, const Vec4& color, float fill,
            Image::FillOrigin origin, bool clockwise) {
    float start = 0;
    switch (origin) {
        case Image::FillOrigin::Bottom:
            start = -kPi / 2;
            break;
        case Image::FillOrigin::Right:
            start = 0;
            break;
        case Image::FillOrigin::Top:
            start = kPi / 2;
            break;
        case Image::FillOrigin::Left:
            start = kPi;
            break;
    }
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = fill * 2 * kPi;
    std::vector<float> angles{start};
    // The corners passed on the way keep the fan on the rect's edge.
    for (int k = 0; k < 4; ++k) {
        const float corner = kPi / 4 + float(k) * kPi / 2;
        // Distance from the start to the corner, measured along the sweep and wrapped into one
        // turn. From Top, clockwise, the corner at 45 degrees is 45 degrees away; a fill of 0.25
        // sweeps 90, so the fan runs top middle, top-right corner, right middle.
        float rel = (corner - start) * dir;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // The margin drops a corner that coincides with either end of the sweep, which would add a
        // triangle without area.
        if (rel > 1e-5f && rel < sweep - 1e-5f) angles.push_back(start + dir * rel);
    }
    // Corners were found in counter-clockwise order from 45 degrees, so they are sorted by
    // distance along the sweep. The start angle stays first, outside the sort.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float a, float b) { return (a - start) * dir < (b - start) * dir; });
    angles.push_back(start + dir * sweep);

    std::vector<UiVertex> v;
    std::vector<std::uint32_t> idx;
    v.push_back({r.center(), UvAt(s, r, r.center()), color});
    for (float a : angles) {
        const Vec2 p = EdgePoint(r, a);
        v.push_back({p, UvAt(s, r, p), color});
    }
    for (std::uint32_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
    mesh.Triangles(s.texture, false, v.data(), v.size(), idx.data(), idx.size());
}

}  // namespace

void Image::Populate(DrawContext& ctx) {
    Vec4 c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect local = ctx.layout.local;
    // Fitting happens before the map to the canvas, so the aspect holds in the rect's own units
    // and an uneven transform scale still stretches the result.
    if (preserveAspect && type != Type::Sliced) local = FitAspect(local, sprite.size);
    const Rect r = ctx.layout.toCanvas.Apply(local);
    if (r.empty()) return;
    MeshBuilder& mesh = ctx.mesh;

    if (type == Type::Sliced && sprite.hasBorder()) {
        // With a multiplier of 2 and a scale of 1, a 20-pixel border covers 10 canvas units. A
        // multiplier of zero or less counts as 1.
        const float unitsPerPixel = (pixelsPerUnitMultiplier > 0 ? 1 / pixelsPerUnitMultiplier : 1) *
                                    std::abs(ctx.layout.toCanvas.scale.x);
        Sliced(mesh, sprite, r, c, unitsPerPixel);
        return;
    }
    // A Sliced image whose sprite has no border also ends up here, as a plain quad.
    if (type != Type::Filled || fillAmount >= 1) {
        mesh.Quad(sprite.texture, false, r, sprite.uvMin, sprite.uvMax, c);
        return;
    }
    const float fill = fillAmount;
    if (fill <= 0) return;
    Rect part = r;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == FillOrigin::Right)
                part.min.x = r.max.x - r.width() * fill;
            else
                part.max.x = r.min.x + r.width() * fill;
            break;
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top)
                part.min.y = r.max.y - r.height() * fill;
            else
                part.max.y = r.min.y + r.height() * fill;
            break;
        case FillMethod::Radial360:
            Radial(mesh, sprite, r, c, fill, fillOrigin, fillClockwise);
            return;
    }
    // Coordinates come from the part's place within the full rect, so a growing fill uncovers the
    // sprite instead of stretching it.
    mesh.Quad(sprite.texture, false, part, UvAt(sprite, r, {part.min.x, part.max.y}),
              UvAt(sprite, r, {part.max.x, part.min.y}), c);
}

}  // namespace engine::ui
