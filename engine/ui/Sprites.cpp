/*
 * Draws a fixed set of white icons from signed distance functions and keeps them as cells of one
 * RGBA atlas. ShapeSdf builds a shape's function from a few primitives; Draw samples it at each
 * pixel centre of a cell and turns distance into alpha, and ShapeCoverage does the same at a
 * resolution the caller picks. The bits in drawn_ say which cells count as present, and a cell
 * whose bit is set is not filled again. Filling a cell sets dirty_, which Upload reads to decide
 * whether an existing texture needs new pixels. Sprites copy the texture id, so those taken before
 * the first Upload carry 0.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace engine::ui {
namespace {

// Signed distances in cell pixels (negative inside); the cell's centre is (0, 0), y up.
using Sdf = std::function<float(Vec2)>;
constexpr float kPi = 3.14159265358979f;

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// Outside, the distance is the length of the positive excess over the half size; inside, it is the
// larger, still negative, component. With half (4, 12), an offset of (7, 16) leaves (3, 4) and
// gives 5, and the centre gives -4.
float Box(Vec2 p, Vec2 c, Vec2 half) {
    const Vec2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f);
}
// Shrinks the box by r and then grows the result by r, so the outer size stays `half`. For half 62
// and r 40 the core is 22. r must not exceed the smaller half size.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) { return Box(p, c, half - Vec2(r)) - r; }
// Clamping the projection h to the segment gives it round ends. The end points must differ, since
// their squared distance is the divisor.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
// Exact distance to a simple polygon, sign by crossing count.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    // d stays a squared distance until the return, so one square root is enough. v needs at least
    // one point.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Counts the edges crossed by a ray from p toward +x; each crossing flips the sign,
        // whichever way the polygon winds. One end is tested with >= and the other with <, so a
        // vertex exactly at p's height is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Joining by min and max keeps the zero line in place, though further away the value may be less
// than the true distance. That is enough here, because coverage is clamped to 0 or 1 beyond half a
// pixel from the edge.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }
Vec2 Rotate(Vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// Ring arc: the part of a ring whose angle (from +x, counter-clockwise) lies in [from, to].
float Arc(Vec2 p, Vec2 c, float radius, float halfWidth, float from, float to) {
    const Vec2 q = p - c;
    // atan2 gives an angle from -pi to pi, so whole turns are added until it reaches `from`. For
    // an arc from 0.35 pi to 2.05 pi, a point at angle 0 becomes 2 pi and lies inside, while one
    // at 0.2 pi becomes 2.2 pi and lies outside.
    float a = std::atan2(q.y, q.x);
    while (a < from) a += 2 * kPi;
    if (a <= to) return std::abs(glm::length(q) - radius) - halfWidth;
    // Past the ends, the distance to the nearer end point rounds the arc off with the same half
    // width.
    const Vec2 e0 = c + radius * Vec2(std::cos(from), std::sin(from));
    const Vec2 e1 = c + radius * Vec2(std::cos(to), std::sin(to));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

// Starts at the top and goes counter-clockwise, outer and inner points in turn; five points give
// ten vertices 36 degrees apart.
std::vector<Vec2> StarPoints(float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi / 2 + float(i) * kPi / float(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

float Speaker(Vec2 p) {
    return Polygon(p, {{-50, -18}, {-26, -18}, {0, -42}, {0, 42}, {-26, 18}, {-50, 18}});
}

// What a shape needs beyond the sample point, such as the star's vertices or the arrow's angle, is
// computed here and captured by value, since the function outlives this call. Callers that sample
// many points should fetch the function once, as Draw does.
Sdf ShapeSdf(SpriteShape shape) {
    switch (shape) {
        case SpriteShape::RoundedRect:
            return [](Vec2 p) { return RoundBox(p, {0, 0}, {62, 62}, SpriteAtlas::kPanelRadius); };
        case SpriteShape::Circle:
            return [](Vec2 p) { return Circle(p, {0, 0}, 60); };
        case SpriteShape::Ring:
            // The absolute distance to a circle of radius 50, less 10, leaves the band between
            // radii 40 and 60.
            return [](Vec2 p) { return std::abs(Circle(p, {0, 0}, 50)) - 10; };
        case SpriteShape::Star: {
            const auto v = StarPoints(62, 26, 5);
            // The star reaches 62 up but only about 50 down, so its centre is moved 4 down, which
            // makes that 58 and 54.
            return [v](Vec2 p) { return Polygon(p - Vec2(0, -4), v); };
        }
        case SpriteShape::Diamond:
            return [](Vec2 p) { return Polygon(p, {{0, 60}, {-44, 12}, {0, -60}, {44, 12}}); };
        case SpriteShape::Lock:
            return [](Vec2 p) {
                const float body = RoundBox(p, {0, -22}, {44, 36}, 8);
                const float shackle = Arc(p, {0, 14}, 26, 8, 0, kPi);
                // The legs span x 18 to 34 on each side, the same as the half ring's ends, and
                // overlap the body, whose top is at y 14, so no gap shows.
                const float legs = Union(Box(p, {-26, 10}, {8, 10}), Box(p, {26, 10}, {8, 10}));
                const float keyhole = Union(Circle(p, {0, -16}, 9), Box(p, {0, -32}, {4, 12}));
                // The keyhole is cut last; a later union could fill it in again.
                return Subtract(Union(body, Union(shackle, legs)), keyhole);
            };
        case SpriteShape::ArrowLeft:
        case SpriteShape::ArrowRight:
        case SpriteShape::ArrowUp: {
            const float turn = shape == SpriteShape::ArrowRight ? 0
                               : shape == SpriteShape::ArrowUp  ? kPi / 2
                                                                : kPi;
            return [turn](Vec2 p) {
                // The polygon points right. Turning the sample point back by `turn` turns the
                // picture forward: for ArrowUp the point (0, 58) maps to the tip at (58, 0).
                const Vec2 q = Rotate(p, -turn);
                return Polygon(q, {{58, 0}, {6, 50}, {6, 20}, {-56, 20}, {-56, -20}, {6, -20}, {6, -50}});
            };
        }
        case SpriteShape::Pause:
            return [](Vec2 p) {
                return Union(RoundBox(p, {-22, 0}, {14, 52}, 5), RoundBox(p, {22, 0}, {14, 52}, 5));
            };
        case SpriteShape::Play:
            return [](Vec2 p) { return Polygon(p, {{-38, 56}, {-38, -56}, {54, 0}}); };
        case SpriteShape::SoundOn:
            return [](Vec2 p) {
                const float waves =
                    Union(Arc(p, {2, 0}, 24, 6, -0.9f, 0.9f), Arc(p, {2, 0}, 46, 6, -0.9f, 0.9f));
                return Union(Speaker(p - Vec2(-4, 0)), waves);
            };
        case SpriteShape::SoundOff:
            return [](Vec2 p) {
                const float cross =
                    Union(Segment(p, {18, -20}, {54, 20}, 6), Segment(p, {18, 20}, {54, -20}, 6));
                return Union(Speaker(p - Vec2(-4, 0)), cross);
            };
        case SpriteShape::Check:
            return [](Vec2 p) {
                return Union(Segment(p, {-46, 2}, {-14, -32}, 11), Segment(p, {-14, -32}, {48, 36}, 11));
            };
        case SpriteShape::Gear:
            return [](Vec2 p) {
                float d = Circle(p, {0, 0}, 42);
                // Each tooth is the top box seen through a turned sample point, in steps of 45
                // degrees. It runs from 32 to 60 and so overlaps the disc of radius 42.
                for (int i = 0; i < 8; ++i)
                    d = Union(d, Box(Rotate(p, -float(i) * kPi / 4), {0, 46}, {9, 14}));
                return Subtract(d, Circle(p, {0, 0}, 16));
            };
        case SpriteShape::Home:
            return [](Vec2 p) {
                const float roof = Polygon(p, {{0, 58}, {-60, 4}, {60, 4}});
                const float walls = Box(p, {0, -24}, {40, 32});
                return Subtract(Union(roof, walls), Box(p, {0, -36}, {12, 20}));
            };
        case SpriteShape::Retry:
            return [](Vec2 p) {
                const float arc = Arc(p, {0, 0}, 40, 9, 0.35f * kPi, 2.05f * kPi);
                // The start of the arc's centre line; the head is placed relative to it, so the
                // two angles must change together.
                const Vec2 tip{40 * std::cos(0.35f * kPi), 40 * std::sin(0.35f * kPi)};
                const float head = Polygon(p, {tip + Vec2(-26, 0), tip + Vec2(10, 26), tip + Vec2(12, -22)});
                return Union(arc, head);
            };
        case SpriteShape::Cart:
            return [](Vec2 p) {
                const float basket = Polygon(p, {{-40, 30}, {56, 30}, {42, -14}, {-28, -14}});
                const float handle =
                    Union(Segment(p, {-40, 30}, {-50, 48}, 5), Segment(p, {-50, 48}, {-62, 48}, 5));
                const float base = Segment(p, {-28, -14}, {-32, -28}, 5);
                const float axle = Segment(p, {-32, -28}, {46, -28}, 5);
                const float wheels = Union(Circle(p, {-20, -44}, 10), Circle(p, {34, -44}, 10));
                return Union(Union(basket, handle), Union(Union(base, axle), wheels));
            };
        case SpriteShape::Film:
            return [](Vec2 p) {
                float d = RoundBox(p, {0, 0}, {60, 44}, 8);
                for (int i = 0; i < 5; ++i) {
                    const float x = -44 + 22 * float(i);
                    d = Subtract(d, Box(p, {x, 34}, {6, 5}));
                    d = Subtract(d, Box(p, {x, -34}, {6, 5}));
                }
                return Subtract(d, Polygon(p, {{-14, 20}, {-14, -20}, {20, 0}}));
            };
        case SpriteShape::Trophy:
            return [](Vec2 p) {
                // The box cuts the circle flat at y 60, which makes the rim.
                const float cup = Intersect(Circle(p, {0, 30}, 40), Box(p, {0, 20}, {40, 40}));
                const float handles =
                    Union(std::abs(Circle(p, {-40, 34}, 14)) - 5, std::abs(Circle(p, {40, 34}, 14)) - 5);
                const float stem = Box(p, {0, -24}, {8, 14});
                const float base = RoundBox(p, {0, -46}, {30, 10}, 4);
                return Union(Union(cup, handles), Union(stem, base));
            };
        case SpriteShape::Count:
            break;
    }
    // A distance of 1 is a full pixel outside, so a value without a shape draws as clear in a
    // cell.
    return [](Vec2) { return 1.0f; };
}

// The place depends on the enum value alone, so each atlas keeps a shape at the same spot. The
// stride is 132 and seven cells fit in a row: Pause, number 9, goes to column 2 of row 1, at (268,
// 136).
Vec2 CellOrigin(SpriteShape shape) {
    constexpr int stride = SpriteAtlas::kCell + SpriteAtlas::kGutter;
    constexpr int perRow = SpriteAtlas::kSize / stride;
    const int i = int(shape);
    return {float(SpriteAtlas::kGutter + (i % perRow) * stride),
            float(SpriteAtlas::kGutter + (i / perRow) * stride)};
}

}  // namespace

const char* SpriteShapeName(SpriteShape shape) {
    // The names must follow the enum's order. The array's size is fixed by Count, so a forgotten
    // name would leave a null pointer at the end, not a compile error.
    static constexpr std::array<const char*, size_t(SpriteShape::Count)> names = {
        "RoundedRect", "Circle",  "Ring",  "Star", "Diamond", "Lock",     "ArrowLeft",
        "ArrowRight",  "ArrowUp", "Pause", "Play", "SoundOn", "SoundOff", "Check",
        "Gear",        "Home",    "Retry", "Cart", "Film",    "Trophy"};
    const size_t i = size_t(shape);
    return i < names.size() ? names[i] : "?";
}

float ShapeCoverage(SpriteShape shape, Vec2 cellPoint, float pixelSize) {
    if (shape == SpriteShape::Count || pixelSize <= 0) return 0;
    // An edge through the pixel's centre gives 0.5, and the ramp is one pixel wide. With 4 units
    // per pixel, a point 1 unit inside gives 0.5 + 0.25 = 0.75.
    return std::clamp(0.5f - ShapeSdf(shape)(cellPoint) / pixelSize, 0.0f, 1.0f);
}

SpriteAtlas SpriteAtlas::Blank() {
    static_assert(int(SpriteShape::Count) <= 32, "one bit per shape");
    SpriteAtlas atlas;
    // Passing just the size leads to the allocator's construct that does nothing; a fill value
    // would write all 4,194,304 bytes.
    atlas.pixels_ = AtlasPixels(size_t(kSize) * kSize * 4);  // clear without writing a byte
    return atlas;
}

SpriteAtlas SpriteAtlas::Generate() {
    SpriteAtlas atlas = Blank();
    for (int s = 0; s < int(SpriteShape::Count); ++s) atlas.Draw(SpriteShape(s));
    return atlas;
}

bool SpriteAtlas::Has(SpriteShape shape) const {
    return shape != SpriteShape::Count && (drawn_ >> unsigned(shape) & 1u) != 0;
}

void SpriteAtlas::Draw(SpriteShape shape) {
    if (shape == SpriteShape::Count || Has(shape)) return;
    const Sdf sdf = ShapeSdf(shape);
    const Vec2 origin = CellOrigin(shape);
    // Pixel (0, 0) samples (-63.5, 63.5) and pixel (127, 127) samples (63.5, -63.5).
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Pixel centre in cell space, y up.
            const Vec2 p{float(x) + 0.5f - kCell / 2.0f, kCell / 2.0f - (float(y) + 0.5f)};
            const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
            const size_t at = (size_t(origin.y + float(y)) * kSize + size_t(origin.x + float(x))) * 4;
            // Clear pixels are made white too, so filtering between an edge and its clear
            // neighbour in the cell changes alpha and not colour.
            pixels_[at] = pixels_[at + 1] = pixels_[at + 2] = 255;
            pixels_[at + 3] = std::uint8_t(std::lround(coverage * 255.0f));
        }
    }
    drawn_ |= 1u << unsigned(shape);
    dirty_ = true;
}

void SpriteAtlas::CopyShape(const SpriteAtlas& from, SpriteShape shape) {
    if (Has(shape) || !from.Has(shape)) return;
    const Vec2 origin = CellOrigin(shape);
    for (int y = 0; y < kCell; ++y) {
        // The offset holds for both atlases because they share one layout, so whole rows can be
        // copied. Count never gets this far, as its bit is never reported as set.
        const size_t at = (size_t(origin.y + float(y)) * kSize + size_t(origin.x)) * 4;
        std::copy_n(from.pixels_.begin() + std::ptrdiff_t(at), size_t(kCell) * 4,
                    pixels_.begin() + std::ptrdiff_t(at));
    }
    drawn_ |= 1u << unsigned(shape);
    dirty_ = true;
}

std::vector<std::uint8_t> SpriteAtlas::CellAlpha(SpriteShape shape) const {
    std::vector<std::uint8_t> alpha;
    if (!Has(shape)) return alpha;
    const Vec2 origin = CellOrigin(shape);
    alpha.reserve(size_t(kCell) * size_t(kCell));
    for (int y = 0; y < kCell; ++y) {
        const size_t at = (size_t(origin.y + float(y)) * kSize + size_t(origin.x)) * 4;
        for (int x = 0; x < kCell; ++x) alpha.push_back(pixels_[at + size_t(x) * 4 + 3]);
    }
    return alpha;
}

void SpriteAtlas::PutCell(SpriteShape shape, const std::vector<std::uint8_t>& alpha) {
    // The cell must hold exactly 16,384 bytes, in the row order CellAlpha writes.
    if (shape == SpriteShape::Count || Has(shape) || alpha.size() != size_t(kCell) * size_t(kCell)) return;
    const Vec2 origin = CellOrigin(shape);
    for (int y = 0; y < kCell; ++y) {
        const size_t at = (size_t(origin.y + float(y)) * kSize + size_t(origin.x)) * 4;
        for (int x = 0; x < kCell; ++x) {
            std::uint8_t* p = &pixels_[at + size_t(x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[size_t(y) * size_t(kCell) + size_t(x)];
        }
    }
    drawn_ |= 1u << unsigned(shape);
    dirty_ = true;
}

// dirty_ stays as it was. Since the filling methods skip a shape whose bit is set, a reserved
// shape can no longer be drawn into this atlas.
void SpriteAtlas::Reserve(SpriteShape shape) {
    if (shape != SpriteShape::Count) drawn_ |= 1u << unsigned(shape);
}

// Does not check that the cell is drawn: the region is the same before and after, so a sprite may
// be taken first and its cell filled later.
Sprite SpriteAtlas::Get(SpriteShape shape) const {
    Sprite s;
    if (shape == SpriteShape::Count) return s;
    const Vec2 origin = CellOrigin(shape);
    s.texture = texture_;
    s.uvMin = origin / float(kSize);
    s.uvMax = (origin + Vec2(kCell)) / float(kSize);
    s.size = {kCell, kCell};
    // The panel's edge lies 2 pixels inside the cell and its corner takes 40 more, so slices of 42
    // hold the whole corner and the middle 44 pixels stretch.
    if (shape == SpriteShape::RoundedRect) s.border = Vec4(kPanelRadius + 2);
    return s;
}

std::uint8_t SpriteAtlas::AlphaAt(SpriteShape shape, int x, int y) const {
    if (x < 0 || y < 0 || x >= kCell || y >= kCell || pixels_.empty()) return 0;
    const Vec2 origin = CellOrigin(shape);
    return pixels_[(size_t(origin.y + float(y)) * kSize + size_t(origin.x + float(x))) * 4 + 3];
}

void SpriteAtlas::Upload(Renderer& renderer) {
    // The first call creates the texture even when no cell is drawn. Later calls keep its id, so
    // sprites holding it stay valid, and pass the whole atlas if a cell has changed.
    if (texture_ == 0)
        texture_ = renderer.CreateTexture(kSize, kSize, TextureFormat::RGBA8, pixels_.data());
    else if (dirty_)
        renderer.UpdateTexture(texture_, kSize, kSize, TextureFormat::RGBA8, pixels_.data());
    dirty_ = false;
}

}  // namespace engine::ui
