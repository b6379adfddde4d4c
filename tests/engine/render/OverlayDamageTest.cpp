/*
 * Tests which parts of an overlay must be redrawn when it is compared with earlier frames. Each
 * tracked frame yields two regions: what changed since the last frame, and what changed since the
 * picture that was last held. The tests alter a small menu one thing at a time and check that the
 * damage stays close to the change, or spans the frame when a comparison is not possible or the
 * backdrop differs. The last test checks the region type itself, which joins rectangles to keep
 * them few and apart.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/OverlayDamage.h"
#include "tests/support/OverlayQuads.h"

using namespace engine;
using engine::test_support::AddQuad;

namespace {

constexpr int kWidth = 400, kHeight = 300;

// A menu: a backdrop, then one batch of the page's pictures (an arrow at the top left and one at the
// bottom right), then a label.
struct Menu {
    Vec2 topArrow{20, 20}, bottomArrow{350, 260};
    Vec4 labelColor{1, 1, 1, 1};
    std::vector<DrawList2D> Lists(int width = kWidth, int height = kHeight) const {
        std::vector<DrawList2D> lists(1);
        DrawList2D& l = lists[0];
        AddQuad(l, {0, 0, float(width), float(height)}, {0.1f, 0.1f, 0.2f, 1});
        AddQuad(l, {topArrow.x, topArrow.y, 10, 10}, {1, 1, 1, 1});
        AddQuad(l, {bottomArrow.x, bottomArrow.y, 10, 10}, {1, 1, 1, 1});
        // The backdrop and both arrows, three quads of six indices, share this batch; the label
        // starts at index 18 with its own texture, 5.
        l.batches.push_back({0, false, 0, 18, false, {}});
        AddQuad(l, {150, 140, 100, 20}, labelColor);
        l.batches.push_back({5, true, 18, 6, false, {}});
        return lists;
    }
};

// Plays a renderer that keeps each picture it draws: find the cover, track the lists, then hold.
// Because it holds every frame, the two regions differ only after the held picture is forgotten.
struct Tracker {
    OverlayDamage damage;
    std::map<TextureId, std::uint64_t> versions;
    OverlayDamage::Change Frame(const std::vector<DrawList2D>& lists, int width = kWidth,
                                int height = kHeight) {
        const OverlayCover cover = FindOverlayCover(lists, width, height);
        EXPECT_TRUE(cover.found);
        // A texture not seen before gets version 0 from the map, so it counts as unchanged until a
        // test raises it.
        auto change = damage.Track(lists, cover, width, height, [&](TextureId id) { return versions[id]; });
        // Has to follow Track: the frame just compared becomes the picture that the next one is
        // compared with.
        damage.Hold();
        return change;
    }
};

bool Whole(const DamageRegion& d, int width = kWidth, int height = kHeight) {
    return d.rects().size() == 1 && d.rects()[0] == PixelRect{0, 0, width, height};
}

// PixelRect stores its edges (x0, y0, x1, y1), unlike the quads, which give a width and height. A
// rectangle lies inside another if cutting it to that one changes nothing.
bool Inside(const PixelRect& r, const PixelRect& outer) { return r.Intersected(outer) == r; }

}  // namespace

TEST(OverlayDamage, TheFirstFrameIsDrawnWholeAndAStillOneNotAtAll) {
    Tracker t;
    const Menu menu;
    EXPECT_TRUE(Whole(t.Frame(menu.Lists()).sinceHeld));
    const auto still = t.Frame(menu.Lists());
    EXPECT_TRUE(still.sinceHeld.empty());
    EXPECT_TRUE(still.sinceLast.empty());
}

TEST(OverlayDamage, AMovedPictureDamagesItsOldAndNewPlacesOnlyNotItsWholeBatch) {
    Tracker t;
    Menu menu;
    t.Frame(menu.Lists());
    menu.bottomArrow.x += 4;
    const DamageRegion d = t.Frame(menu.Lists()).sinceHeld;
    ASSERT_FALSE(d.empty());
    // Old place x 350..360, new 354..364, with a pixel of margin; nothing near the top arrow.
    for (const PixelRect& r : d.rects()) EXPECT_TRUE(Inside(r, {348, 258, 366, 272}));
    // The old and new places overlap, so the first rectangle is expected to span both.
    const PixelRect all = d.rects()[0];
    EXPECT_LE(all.x0, 350);
    EXPECT_GE(all.x1, 364);
    // Two arrows of 10 by 10 shifted by 4, with one pixel of margin, need 16 * 12 = 192 pixels;
    // damage to the whole batch would reach up to the top arrow and far exceed the limit.
    EXPECT_LT(d.area(), 400);
}

TEST(OverlayDamage, ANewColourANewTextureVersionOrADifferentBatchCountDamage) {
    Tracker t;
    Menu menu;
    t.Frame(menu.Lists());
    menu.labelColor = {1, 0.8f, 0, 1};
    const DamageRegion colour = t.Frame(menu.Lists()).sinceHeld;
    ASSERT_FALSE(colour.empty());
    for (const PixelRect& r : colour.rects()) EXPECT_TRUE(Inside(r, {148, 138, 252, 162}));

    // The quads stay the same as in the frame before, so only the version can reveal the change.
    ++t.versions[5];  // the glyph page was uploaded again
    const DamageRegion texture = t.Frame(menu.Lists()).sinceHeld;
    ASSERT_EQ(texture.rects().size(), 1u);
    EXPECT_TRUE(Inside(texture.rects()[0], {148, 138, 252, 162}));

    auto more = menu.Lists();
    AddQuad(more[0], {0, 0, 5, 5}, {1, 0, 0, 1});
    // The quad is only 5 by 5 pixels, but with another number of batches the whole frame is
    // damaged.
    more[0].batches.push_back({0, false, 24, 6, false, {}});
    EXPECT_TRUE(Whole(t.Frame(more).sinceHeld));
}

TEST(OverlayDamage, AnotherSizeOrBackdropColourOrAForgottenPictureDamagesAll) {
    Tracker t;
    Menu menu;
    t.Frame(menu.Lists());
    EXPECT_TRUE(Whole(t.Frame(menu.Lists(800, 600), 800, 600).sinceHeld, 800, 600));

    // Back to the first size, so that the next frame differs from this one in the backdrop colour
    // alone.
    t.Frame(menu.Lists());
    auto other = menu.Lists();
    // The first four vertices belong to the backdrop quad, whose colour is the cover's colour.
    for (int v = 0; v < 4; ++v) other[0].vertices[v].color = {0.2f, 0.1f, 0.1f, 1};
    EXPECT_TRUE(Whole(t.Frame(other).sinceHeld));

    t.Frame(menu.Lists());
    t.damage.Forget();
    const auto after = t.Frame(menu.Lists());
    EXPECT_TRUE(Whole(after.sinceHeld));
    EXPECT_TRUE(after.sinceLast.empty()) << "the last frame is still known";
    // Reset drops the last frame too, where Forget dropped only the held picture.
    t.damage.Reset();
    EXPECT_TRUE(Whole(t.Frame(menu.Lists()).sinceLast));
}

TEST(OverlayDamage, WhatChangedSinceTheHeldPictureCountsNotOnlyTheLastFrame) {
    OverlayDamage damage;
    Menu menu;
    // Unlike Tracker this does not hold, so a test can let frames pass between held pictures. It
    // also passes no version lookup, which Track must accept.
    auto track = [&](const std::vector<DrawList2D>& lists) {
        return damage.Track(lists, FindOverlayCover(lists, kWidth, kHeight), kWidth, kHeight, nullptr);
    };
    track(menu.Lists());
    damage.Hold();
    menu.topArrow.x += 30;  // drawn elsewhere (not held), then still
    track(menu.Lists());
    const auto change = track(menu.Lists());
    EXPECT_TRUE(change.sinceLast.empty());
    ASSERT_FALSE(change.sinceHeld.empty()) << "the held picture still shows the arrow where it was";
    // The arrow's left edge was at 20 in the held picture and is now at 50; the damage must reach
    // back to the old place.
    EXPECT_LE(change.sinceHeld.rects()[0].x0, 20);
}

TEST(DamageRegion, RectanglesNeverOverlapAndStayFew) {
    DamageRegion d;
    d.Add({0, 0, 10, 10});
    d.Add({100, 100, 110, 110});
    EXPECT_EQ(d.rects().size(), 2u);
    d.Add({5, 5, 20, 20});  // overlaps the first: joins it
    ASSERT_EQ(d.rects().size(), 2u);
    EXPECT_EQ(d.area(), 20 * 20 + 10 * 10);
    // Spans x 15 to 105 and y 0 to 102, so it cuts into the corner of each. The union runs from 0
    // to 110 both ways, taking in ground that none of them covered.
    d.Add({15, 0, 105, 102});  // overlaps both: all three become one
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_EQ(d.rects()[0], (PixelRect{0, 0, 110, 110}));

    DamageRegion many;
    // Eight squares with gaps of 40 pixels and a ninth far below. None overlap, so any joining
    // here comes from the limit on their number.
    for (int i = 0; i < 8; ++i) many.Add({i * 50, 0, i * 50 + 10, 10});
    many.Add({0, 200, 10, 210});
    EXPECT_LE(many.rects().size(), DamageRegion::kMaxRects);
    long long covered = 0;
    for (std::size_t a = 0; a < many.rects().size(); ++a) {
        covered += many.rects()[a].area();
        for (std::size_t b = a + 1; b < many.rects().size(); ++b)
            EXPECT_TRUE(many.rects()[a].Intersected(many.rects()[b]).empty());
    }
    EXPECT_EQ(covered, many.area());
    // Every added rectangle is still inside the region.
    for (int i = 0; i < 8; ++i) {
        const PixelRect r{i * 50, 0, i * 50 + 10, 10};
        // One rectangle must contain the added one whole; being split over several would not pass.
        bool in = false;
        for (const PixelRect& m : many.rects()) in = in || Inside(r, m);
        EXPECT_TRUE(in) << i;
    }
    d.Add(PixelRect{});
    EXPECT_EQ(d.rects().size(), 1u) << "an empty rectangle adds nothing";
}
