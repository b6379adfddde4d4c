/*
 * Paints a small landscape from tinted rectangles and icons, from back to front, since later
 * children cover earlier ones. Positions are measured from the middle of the view with y upwards,
 * mostly as fractions of its size, while icons and road widths are fixed. A picture of another
 * size therefore keeps its composition but not its proportions.
 */
#include "game/menu/WorldPicture.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "game/content/looks/WorldPalette.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

Object& FlatRect(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Object& o = Box(parent, name, position, size);
    Image& image = o.AddComponent<Image>();
    image.color = tint;
    // These rectangles also lie on the world cards, which are buttons. Taking no raycasts, they
    // let a click through to the card.
    image.raycastTarget = false;
    return o;
}

// A small picture of a world: its sky, fog and ground, its decorations, and a road that turns at right
// angles with arrows and jewels, as the levels run.
Object& BuildWorldPicture(Object& parent, int world, Vec2 size) {
    const looks::Palette& p = looks::WorldPalette(world);
    Object& view = Box(parent, "WorldView", size);
    // Clips what runs over the edge. At a width of 720 the first tree's crown is centred on -324
    // and 90 wide, so it reaches -369 where the view ends at -360.
    view.AddComponent<RectMask>();
    const float w = size.x, h = size.y;
    FlatRect(view, "Sky", {0, 0}, size, p.skyTop);
    FlatRect(view, "Haze", {0, -h * 0.12f}, {w, h * 0.5f}, {p.fog.r, p.fog.g, p.fog.b, 0.85f});
    FlatRect(view, "Ground", {0, -h * 0.3f}, {w, h * 0.42f}, p.ground);
    // An index other than 1 or 2 gets the yellow light here, but the decorations below treat one
    // other than 0 or 1 as crystals. The two agree for worlds 0 to 2.
    const Vec4 light = world == 2   ? Vec4{0.92f, 0.94f, 1, 1}
                       : world == 1 ? Vec4{1, 0.62f, 0.3f, 1}
                                    : Vec4{1, 0.9f, 0.45f, 1};
    Icon(view, SpriteShape::Circle, {w * 0.3f, h * 0.3f}, world == 1 ? 190.0f : 140.0f, light);
    if (world == 2)
        for (int i = 0; i < 7; ++i)
            Icon(view, SpriteShape::Star,
                 {-w * 0.42f + float(i) * w * 0.12f, h * (0.4f - 0.06f * float(i % 3))}, 26, {1, 1, 1, 0.8f});
    // Decorations on the horizon: trees, cacti or crystals.
    for (int i = 0; i < 6; ++i) {
        // Six places in steps of 0.18 of the width, from -0.45 to 0.45.
        const float x = -w * 0.45f + float(i) * w * 0.18f;
        // Every second one stands 24 lower, which breaks up the straight line.
        const float y = h * 0.1f - float(i % 2) * 24;
        if (world == 0) {
            FlatRect(view, "Trunk", {x, y - 30}, {18, 50}, {0.45f, 0.3f, 0.2f, 1});
            Icon(view, SpriteShape::Circle, {x, y + 20}, 90, i % 2 ? p.decoration : p.decorationTop);
        } else if (world == 1) {
            Panel(view, "Cactus", {x, y}, {34, 120}, p.decoration);
            Panel(view, "Arm", {x + 24, y + 10}, {40, 24}, p.decoration);
            Icon(view, SpriteShape::Circle, {x, y + 66}, 26, p.decorationTop);
        } else {
            Icon(view, SpriteShape::Diamond, {x, y + 10}, 110, i % 2 ? p.decoration : p.decorationTop);
        }
    }
    // The road, nearest piece at the bottom, narrowing into the distance.
    struct Leg {
        // The ends of a stretch's centre line. Each leg is parallel to an axis and starts where
        // the one before it ends, and the sizes and arrows below rely on both.
        Vec2 from, to;
    };
    const std::array<Leg, 5> legs{{{{0, -h * 0.5f}, {0, -h * 0.3f}},
                                   {{0, -h * 0.3f}, {w * 0.25f, -h * 0.3f}},
                                   {{w * 0.25f, -h * 0.3f}, {w * 0.25f, -h * 0.14f}},
                                   {{w * 0.25f, -h * 0.14f}, {-w * 0.2f, -h * 0.14f}},
                                   {{-w * 0.2f, -h * 0.14f}, {-w * 0.2f, h * 0.04f}}}};
    // Edges first, then the surface, then the arrows and jewels on it, so the stretches join cleanly.
    for (int layer = 0; layer < 3; ++layer) {
        for (size_t i = 0; i < legs.size(); ++i) {
            // From 64 for the nearest leg down to 32 for the fifth.
            const float width = 64.0f - float(i) * 8.0f;
            const Vec2 a = legs[i].from, b = legs[i].to;
            const Vec2 centre = (a + b) * 0.5f;
            // One difference is zero, so that side is just the width. The long side gains half a
            // width at each end, which fills the corners: at a height of 480 the first leg is 96
            // long and drawn 64 by 160.
            const Vec2 extent{std::abs(b.x - a.x) + width, std::abs(b.y - a.y) + width};
            if (layer == 0)
                FlatRect(view, "RoadEdge", centre + Vec2(0, -10), extent + Vec2(6, 6), p.roadEdge);
            if (layer == 1) FlatRect(view, "Road", centre, extent, i == 0 ? p.start : p.road);
            if (layer < 2) continue;
            Icon(view, SpriteShape::Diamond, centre, width * 0.55f, colour::kGold);
            // The last leg leads to no turn and gets no arrow.
            if (i + 1 < legs.size()) {
                // The arrow stands at the end of this leg and shows where the next one goes: the
                // third leg ends in a step of -0.45 of the width, so it points left. No leg runs
                // down, so a vertical step means up.
                const Vec2 next = legs[i + 1].to - b;
                const SpriteShape arrow =
                    std::abs(next.x) > std::abs(next.y)
                        ? (next.x > 0 ? SpriteShape::ArrowRight : SpriteShape::ArrowLeft)
                        : SpriteShape::ArrowUp;
                Icon(view, arrow, b, width * 0.8f, {1, 1, 1, 0.95f});
            }
        }
    }
    // The runner on the first stretch.
    Icon(view, SpriteShape::Circle, {w * 0.12f, -h * 0.3f}, 54, colour::kRose);
    // The head, 40 above the body. The radii of 27 and 17 add up to 44, so the two discs overlap
    // slightly.
    Icon(view, SpriteShape::Circle, {w * 0.12f, -h * 0.3f + 40}, 34, {1, 0.87f, 0.75f, 1});
    return view;
}

}  // namespace tapway
