/*
 * Paints the game's icon into a byte buffer by stacking a few coloured shapes. For each pixel it
 * finds the matching point on the badge, asks ShapeCoverage how much of the pixel each layer
 * covers, and blends the layers from back to front. The layers are laid out in badge units, so one
 * table serves every icon size.
 */
#include "game/content/icon/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Sprites.h"

namespace tapway {
namespace {

using engine::Vec2;
using engine::Vec4;
using engine::ui::ShapeCoverage;
using engine::ui::SpriteAtlas;
using engine::ui::SpriteShape;

// One layer of the badge: a shape in a square box of the logo's 420-unit badge, y up.
struct Layer {
    SpriteShape shape;
    Vec2 centre;
    float side;
    Vec4 colour;
};

constexpr float kBadge = 420;
// Painted in this order, so the orange square must stay first or it would cover the arrows.
const Layer kLayers[] = {
    {SpriteShape::RoundedRect, {0, 0}, kBadge, {0.98f, 0.62f, 0.2f, 1}},
    {SpriteShape::ArrowUp, {-70, -40}, 170, {0.1f, 0.1f, 0.18f, 1}},
    {SpriteShape::ArrowRight, {80, 70}, 170, {1, 1, 1, 1}},
};

}  // namespace

std::vector<std::uint8_t> PaintAppIcon(int size) {
    // The sizes are widened before they are multiplied, so a large icon does not overflow int;
    // zero or a negative size gives an empty buffer.
    std::vector<std::uint8_t> pixels(size_t(std::max(size, 0)) * size_t(std::max(size, 0)) * 4, 0);
    if (size <= 0) return pixels;
    const float unitsPerPixel = kBadge / float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's centre and flips y, as rows run down and the badge runs up. At
            // size 105 a pixel is 4 units wide, so the top left one lands on (-208, 208).
            const Vec2 badge{(float(x) + 0.5f) * unitsPerPixel - kBadge / 2,
                             kBadge / 2 - (float(y) + 0.5f) * unitsPerPixel};
            Vec4 out{0, 0, 0, 0};
            for (const Layer& layer : kLayers) {
                // ShapeCoverage works in atlas cell units, so both the offset from the layer's
                // centre and the pixel's width are scaled by this factor; the width sets how soft
                // the edge is.
                const float cellPerUnit = float(SpriteAtlas::kCell) / layer.side;
                const float a =
                    layer.colour.a * ShapeCoverage(layer.shape, (badge - layer.centre) * cellPerUnit,
                                                   unitsPerPixel * cellPerUnit);
                // Straight alpha "over".
                const float alpha = a + out.a * (1 - a);
                // Guards the division: where no layer has covered the pixel yet, it stays fully
                // transparent.
                if (alpha > 0) {
                    const Vec4 mixed = (Vec4(layer.colour) * a + out * out.a * (1 - a)) / alpha;
                    out = {mixed.r, mixed.g, mixed.b, alpha};
                }
            }
            std::uint8_t* px = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Rounds to the nearest step instead of cutting off, so 0.5 becomes 128 and not 127.
            for (int c = 0; c < 4; ++c)
                px[c] = std::uint8_t(std::lround(std::clamp(out[c], 0.0f, 1.0f) * 255));
        }
    }
    return pixels;
}

}  // namespace tapway
