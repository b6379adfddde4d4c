#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "UiTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Sprites.h"

namespace {
using namespace engine;
using namespace engine::ui;

const SpriteAtlas& Atlas() {
    static const SpriteAtlas atlas = SpriteAtlas::Generate();
    return atlas;
}

TEST(Sprites, GenerationIsDeterministic) { EXPECT_EQ(SpriteAtlas::Generate().pixels(), Atlas().pixels()); }

struct ShapeCase {
    SpriteShape shape;
    Vec2 solid;  // a pixel that must be opaque
    Vec2 empty;  // and one that must be clear
};

TEST(Sprites, EveryShapeHasItsBodyAndItsHolesWithSoftEdges) {
    const int c = SpriteAtlas::kCell / 2;
    const ShapeCase cases[] = {
        {SpriteShape::RoundedRect, {c, c}, {0, 0}},  // the corner is cut round
        {SpriteShape::Circle, {c, c}, {4, 4}},
        {SpriteShape::Ring, {c + 50, c}, {c, c}},       // hollow middle
        {SpriteShape::Star, {c, c}, {c - 50, c + 50}},  // between two points
        {SpriteShape::Diamond, {c, c}, {10, c}},
        {SpriteShape::Lock, {c - 30, c - 30}, {c, c - 16}},  // body opaque, keyhole clear
        {SpriteShape::ArrowLeft, {c - 50, c}, {c + 50, c - 40}},
        {SpriteShape::ArrowRight, {c + 50, c}, {c - 50, c - 40}},
        {SpriteShape::ArrowUp, {c, c - 50}, {c - 40, c + 50}},
        {SpriteShape::Pause, {c - 22, c}, {c, c}},
        {SpriteShape::Play, {c - 20, c}, {c + 40, c - 40}},
        {SpriteShape::SoundOn, {c - 40, c}, {c + 50, c + 50}},
        {SpriteShape::SoundOff, {c + 36, c}, {c + 20, c + 40}},
        {SpriteShape::Check, {c - 14, c - 32}, {c - 40, c - 40}},
        {SpriteShape::Gear, {c + 30, c}, {c, c}},
        {SpriteShape::Home, {c - 30, c - 20}, {c, c - 40}},  // a wall beside the door
        {SpriteShape::Retry, {c - 40, c}, {c, c}},
        {SpriteShape::Cart, {c, c - 10}, {c, c + 60}},
        {SpriteShape::Film, {c - 40, c}, {c - 44, c - 34}},  // a perforation
        {SpriteShape::Trophy, {c, c + 20}, {c - 60, c + 60}},
    };
    static_assert(std::size(cases) == size_t(SpriteShape::Count));
    for (const ShapeCase& s : cases) {
        SCOPED_TRACE(SpriteShapeName(s.shape));
        // Cell rows run top-down; the case points are given y up like the shapes.
        auto alpha = [&](Vec2 p) {
            return Atlas().AlphaAt(s.shape, int(p.x), SpriteAtlas::kCell - 1 - int(p.y));
        };
        EXPECT_EQ(alpha(s.solid), 255);
        EXPECT_EQ(alpha(s.empty), 0);
        std::set<int> levels;
        for (int y = 0; y < SpriteAtlas::kCell; ++y)
            for (int x = 0; x < SpriteAtlas::kCell; ++x) levels.insert(Atlas().AlphaAt(s.shape, x, y));
        EXPECT_GE(levels.size(), 3u) << "edges are not anti-aliased";
    }
}

TEST(Sprites, SpritesPointIntoTheirOwnCellsAndOnlyPanelsAreSliced) {
    for (int i = 0; i < int(SpriteShape::Count); ++i) {
        const Sprite s = Atlas().Get(SpriteShape(i));
        EXPECT_EQ(s.size, Vec2(SpriteAtlas::kCell));
        EXPECT_NEAR((s.uvMax.x - s.uvMin.x) * SpriteAtlas::kSize, SpriteAtlas::kCell, 1e-3f);
        EXPECT_LE(s.uvMax.y, 1.0f);
        EXPECT_EQ(s.hasBorder(), SpriteShape(i) == SpriteShape::RoundedRect);
    }
    // The panel's border covers its rounded corner.
    const Sprite panel = Atlas().Get(SpriteShape::RoundedRect);
    EXPECT_GE(panel.border.x, SpriteAtlas::kPanelRadius);
    EXPECT_EQ(Atlas().AlphaAt(SpriteShape::RoundedRect, int(panel.border.x), SpriteAtlas::kCell / 2), 255);
}

}  // namespace

namespace {

TEST(Sprites, ShapesDrawnOneByOneMatchTheWholeAtlas) {
    SpriteAtlas lazy = SpriteAtlas::Blank();
    EXPECT_FALSE(lazy.Has(SpriteShape::Star));
    lazy.Draw(SpriteShape::Star);
    lazy.Draw(SpriteShape::Star);  // a second draw changes nothing
    EXPECT_TRUE(lazy.Has(SpriteShape::Star));
    EXPECT_FALSE(lazy.Has(SpriteShape::Circle));
    for (int y = 0; y < SpriteAtlas::kCell; ++y)
        for (int x = 0; x < SpriteAtlas::kCell; ++x) {
            ASSERT_EQ(lazy.AlphaAt(SpriteShape::Star, x, y), Atlas().AlphaAt(SpriteShape::Star, x, y));
            ASSERT_EQ(lazy.AlphaAt(SpriteShape::Circle, x, y), 0);
        }
    SpriteAtlas copy = SpriteAtlas::Blank();
    copy.CopyShape(lazy, SpriteShape::Circle);  // not drawn there: nothing to take
    EXPECT_FALSE(copy.Has(SpriteShape::Circle));
    for (int s = 0; s < int(SpriteShape::Count); ++s) {
        lazy.Draw(SpriteShape(s));
        copy.CopyShape(lazy, SpriteShape(s));
    }
    EXPECT_EQ(lazy.pixels(), Atlas().pixels());
    EXPECT_EQ(copy.pixels(), Atlas().pixels());
}

TEST(Sprites, ACellTakenOutAndPutIntoAnotherAtlasGivesTheSamePixels) {
    SpriteAtlas from = SpriteAtlas::Blank();
    EXPECT_TRUE(from.CellAlpha(SpriteShape::Gear).empty());  // not drawn: no cell
    SpriteAtlas to = SpriteAtlas::Blank();
    to.PutCell(SpriteShape::Gear, {});  // a cell of the wrong size is refused
    to.PutCell(SpriteShape::Gear,
               std::vector<std::uint8_t>(size_t(SpriteAtlas::kCell) * SpriteAtlas::kCell * 4));
    EXPECT_FALSE(to.Has(SpriteShape::Gear));
    EXPECT_FALSE(to.dirty());
    for (int s = 0; s < int(SpriteShape::Count); ++s) {
        from.Draw(SpriteShape(s));
        const std::vector<std::uint8_t> cell = from.CellAlpha(SpriteShape(s));
        ASSERT_EQ(cell.size(), size_t(SpriteAtlas::kCell) * SpriteAtlas::kCell);
        to.PutCell(SpriteShape(s), cell);
        EXPECT_TRUE(to.Has(SpriteShape(s)));
    }
    EXPECT_TRUE(to.dirty());
    EXPECT_EQ(to.pixels(), Atlas().pixels());  // gutters stay clear, every cell lands in its place
    // A drawn shape keeps its pixels: a cell put over it is ignored.
    to.PutCell(SpriteShape::Circle,
               std::vector<std::uint8_t>(size_t(SpriteAtlas::kCell) * SpriteAtlas::kCell));
    EXPECT_EQ(to.pixels(), Atlas().pixels());
}

struct LazySprites : uitest::UiFixture {};

TEST_F(LazySprites, AShapeIsDrawnWhenFirstWantedAndItsTextureFollowsBeforeTheNextDraw) {
    EXPECT_FALSE(ui.Sprites().Has(SpriteShape::Trophy));
    const Sprite trophy = ui.GetSprite(SpriteShape::Trophy);
    EXPECT_TRUE(ui.Sprites().Has(SpriteShape::Trophy));
    EXPECT_FALSE(ui.Sprites().Has(SpriteShape::Gear));
    // The texture was made at once, so the sprite handed out already carries it.
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(trophy.texture, TextureId(1));
    const int updates = renderer.updates;
    Frames(1);
    EXPECT_EQ(renderer.updates, updates + 1);  // the new cell reached the texture
    Frames(1);
    EXPECT_EQ(renderer.updates, updates + 1);  // and nothing more while nothing changes
    EXPECT_EQ(ui.GetSprite(SpriteShape::Trophy), trophy);
}

TEST_F(LazySprites, PreparingDrawsTheRestAFewAtATime) {
    ui.GetSprite(SpriteShape::RoundedRect);
    int rounds = 0;
    while (!ui.PrepareSprites(4)) ++rounds;
    // 19 shapes left, four per round: four rounds that leave some, the fifth finishes.
    EXPECT_EQ(rounds, 4);
    for (int s = 0; s < int(SpriteShape::Count); ++s) EXPECT_TRUE(ui.Sprites().Has(SpriteShape(s)));
    EXPECT_EQ(ui.Sprites().pixels(), Atlas().pixels());
    EXPECT_TRUE(ui.PrepareSprites(0));
}

// A headless engine draws nothing, so its sprites keep their places in the atlas but no pixel is drawn,
// and an engine that draws afterwards still gets every shape whole.
TEST(HeadlessSprites, AreLaidOutAsDrawnOnesWithoutDrawingTheirCells) {
    {
        Engine engine;
        engine.ExposeService<Renderer>(engine.AddService<NullRenderer>());
        UiService& ui = InstallUi(engine);
        for (int s = 0; s < int(SpriteShape::Count); ++s) {
            const Sprite got = ui.GetSprite(SpriteShape(s));
            const Sprite drawn = Atlas().Get(SpriteShape(s));
            EXPECT_TRUE(ui.Sprites().Has(SpriteShape(s)));
            EXPECT_EQ(got.uvMin, drawn.uvMin) << s;
            EXPECT_EQ(got.uvMax, drawn.uvMax) << s;
            EXPECT_EQ(got.size, drawn.size) << s;
            EXPECT_EQ(got.border, drawn.border) << s;
        }
        const AtlasPixels& pixels = ui.Sprites().pixels();
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; }));
        EXPECT_FALSE(ui.Sprites().dirty()) << "nothing to upload";
    }
    Engine engine;
    engine.ExposeService<Renderer>(engine.AddService<uitest::RecordingRenderer>());
    UiService& ui = InstallUi(engine);
    for (int s = 0; s < int(SpriteShape::Count); ++s) ui.GetSprite(SpriteShape(s));
    EXPECT_EQ(ui.Sprites().pixels(), Atlas().pixels());
}

}  // namespace
