/*
 * Builds small canvases, runs frames and checks the vertices, indices and batches in the draw
 * lists the UI produces. Canvas positions have their origin at the bottom left with y upwards,
 * while the lists use screen pixels with y downwards, so expected heights are often written as the
 * screen height minus a canvas y. A canvas with nothing visible has no list at all, which is why
 * several tests look for an empty set of lists. A change to an object shows in the lists only
 * after another Frames() call.
 */
#include <cmath>

#include "UiTestSupport.h"
#include "engine/text/Bidi.h"

namespace uitest {
namespace {

struct DrawListTest : UiFixture {
    Canvas* canvas = nullptr;
    void SetUp() override { canvas = &NewCanvas(); }
    const DrawList2D& List(size_t i = 0) {
        // EXPECT, because ASSERT cannot be used in a function that returns a value. It reports a
        // missing list with both numbers before at() is reached.
        EXPECT_GT(ui.drawLists().size(), i);
        return ui.drawLists().at(i);
    }
    // Area covered by the list's triangles, in square pixels.
    static float Area(const DrawList2D& l) {
        float a = 0;
        // Three indices make one triangle.
        for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
            const Vec2 p0 = l.vertices[l.indices[i]].position, p1 = l.vertices[l.indices[i + 1]].position,
                       p2 = l.vertices[l.indices[i + 2]].position;
            // Half the absolute cross product, so the winding does not matter. Overlapping
            // triangles count twice: the sum equals the covered area only when none overlap.
            a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2;
        }
        return a;
    }
};

TEST_F(DrawListTest, AnImageIsOneQuadInScreenPixels) {
    Box(canvas->gameObject(), "Panel", {{100, 200}, {300, 300}}, {1, 0.5f, 0, 0.8f});
    Screen::SetSize(540, 960);  // half scale
    Frames(1);
    const DrawList2D& l = List();
    // The two triangles share corners: four vertices, six indices.
    ASSERT_EQ(l.vertices.size(), 4u);
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_EQ(l.batches[0].indexCount, 6u);
    EXPECT_EQ(l.batches[0].texture, 0u);  // plain colour
    // Top-left corner first: canvas (100, 300) -> pixels (50, 960 - 150).
    EXPECT_EQ(l.vertices[0].position, Vec2(50, 810));
    // The opposite, bottom-right corner: canvas (300, 200) becomes (150, 960 - 100).
    EXPECT_EQ(l.vertices[2].position, Vec2(150, 860));
    EXPECT_EQ(l.vertices[0].color, Vec4(1, 0.5f, 0, 0.8f));
}

TEST_F(DrawListTest, ListsAreSubmittedPerCanvasInSortOrder) {
    // The higher sort order must come last in the submitted lists, and so be drawn on top,
    // although its box is added first.
    Canvas& top = NewCanvas(10);
    Box(top.gameObject(), "Top", {{0, 0}, {10, 10}}, {0, 1, 0, 1});
    Box(canvas->gameObject(), "Bottom", {{0, 0}, {10, 10}}, {1, 0, 0, 1});
    std::vector<Vec4> firstColours;
    // Notes the first vertex colour of each submitted list while the frame renders, so it needs
    // the UI's lists to be submitted before its own Render runs.
    struct Probe : Service {
        RecordingRenderer* r;
        std::vector<Vec4>* out;
        void Render() override {
            for (auto& l : r->submitted) out->push_back(l.vertices[0].color);
        }
    };
    auto& probe = engine.AddService<Probe>();
    // Both pointers start unset and must be filled in before the first frame calls Render.
    probe.r = &renderer;
    probe.out = &firstColours;
    // One frame only: each Render appends to the colours, so a second would add to the count
    // checked below.
    Frames(1);
    ASSERT_EQ(firstColours.size(), 2u);
    EXPECT_EQ(firstColours[0], Vec4(1, 0, 0, 1));
    EXPECT_EQ(firstColours[1], Vec4(0, 1, 0, 1));
}

TEST_F(DrawListTest, NestedGroupAlphasMultiplyAndZeroHidesTheSubtree) {
    Object& page = CreateUiObject("Page", canvas->gameObject());
    RectOf(page).FillParent();
    auto& outer = page.AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    Object& inner = CreateUiObject("Inner", page);
    RectOf(inner).FillParent();
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Box(inner, "Img", {{0, 0}, {10, 10}}, {1, 1, 1, 0.8f});
    Frames(1);
    // 0.5 * 0.5 from the two groups times the image's own 0.8 gives 0.2.
    EXPECT_FLOAT_EQ(List().vertices[0].color.a, 0.2f);
    outer.alpha = 0;
    Frames(1);
    // At zero the subtree is left out altogether rather than drawn with clear vertices.
    EXPECT_TRUE(ui.drawLists().empty());
}

// A group that ignores its parents shows under a fully faded one (a flash held over a screen still fading
// in); its faded neighbours stay hidden.
TEST_F(DrawListTest, AGroupThatIgnoresItsParentsShowsUnderAFadedOne) {
    Object& screen = CreateUiObject("Screen", canvas->gameObject());
    RectOf(screen).FillParent();
    screen.AddComponent<CanvasGroup>().alpha = 0;
    Box(screen, "Panel", {{0, 0}, {10, 10}}, {0, 0, 1, 1});
    Object& flash = CreateUiObject("Flash", screen);
    RectOf(flash).FillParent();
    auto& own = flash.AddComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    own.alpha = 0.5f;
    Box(flash, "Red", {{0, 0}, {10, 10}}, {1, 0, 0, 1});
    Frames(1);
    ASSERT_EQ(List().vertices.size(), 4u) << "only the flash's quad";
    // Only the flash's own 0.5 applies; multiplied by the screen's 0 it would have vanished.
    EXPECT_EQ(List().vertices[0].color, Vec4(1, 0, 0, 0.5f));
    // Ignoring the parents does not exempt a group from its own alpha.
    own.alpha = 0;
    Frames(1);
    EXPECT_TRUE(ui.drawLists().empty());
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledGraphicsDrawNothing) {
    Image& a = Box(canvas->gameObject(), "A", {{0, 0}, {10, 10}});
    Image& b = Box(canvas->gameObject(), "B", {{0, 0}, {10, 10}});
    // Two separate switches: the first turns off the whole object, the second only its Image
    // component.
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(ui.drawLists().empty());
}

TEST_F(DrawListTest, NeighbouringDrawsShareBatchesUntilTheTextureChanges) {
    const Sprite star = ui.GetSprite(SpriteShape::Star);
    // Without a texture of its own the star would share the plain boxes' batch and the counts
    // below would be wrong.
    ASSERT_NE(star.texture, 0u);
    for (int i = 0; i < 3; ++i) Box(canvas->gameObject(), "Plain", {{0, 0}, {10, 10}});
    Image& s1 = Box(canvas->gameObject(), "Star1", {{0, 0}, {10, 10}});
    Image& s2 = Box(canvas->gameObject(), "Star2", {{0, 0}, {10, 10}});
    s1.sprite = s2.sprite = star;
    Frames(1);
    const DrawList2D& l = List();
    ASSERT_EQ(l.batches.size(), 2u);
    // Six indices a quad: three plain boxes take 18, so the two stars start at index 18 and take
    // 12.
    EXPECT_EQ(l.batches[0].indexCount, 18u);
    EXPECT_EQ(l.batches[1].texture, star.texture);
    EXPECT_EQ(l.batches[1].firstIndex, 18u);
    EXPECT_EQ(l.batches[1].indexCount, 12u);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    float area;  // of a 200x100 rect
};

// The full rect is 20000 square pixels. Radial angles are measured as if the rect were stretched
// to a square, so an eighth covers half of a 100x50 quadrant, 2500; with true screen angles it
// would be 1250. For 0.9 the missing wedge is about 0.0908 of the rect, or 1816.4, which leaves
// 18183.6.
TEST_F(DrawListTest, FillAmountCoversItsShareOfTheRect) {
    const FillCase cases[] = {
        {"horizontal half", Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.5f, 10000},
        {"horizontal from the right", Image::FillMethod::Horizontal, Image::FillOrigin::Right, 0.25f, 5000},
        {"vertical", Image::FillMethod::Vertical, Image::FillOrigin::Bottom, 0.3f, 6000},
        {"radial quarter", Image::FillMethod::Radial360, Image::FillOrigin::Top, 0.25f, 5000},
        {"radial eighth", Image::FillMethod::Radial360, Image::FillOrigin::Top, 0.125f, 2500},
        // The sweep is by angle, so the last tenth (36 degrees beside the origin) leaves 0.5 tan 36 / 4.
        {"radial most", Image::FillMethod::Radial360, Image::FillOrigin::Bottom, 0.9f, 18183.6f},
        {"empty", Image::FillMethod::Radial360, Image::FillOrigin::Bottom, 0, 0},
        {"full", Image::FillMethod::Radial360, Image::FillOrigin::Bottom, 1, 20000},
    };
    Image& bar = Box(canvas->gameObject(), "Bar", {{100, 100}, {300, 200}});
    bar.type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillAmount = c.amount;
        Frames(1);
        // An amount of 0 produces no list, so the lists are checked before the first one is read.
        const float area = ui.drawLists().empty() ? 0 : Area(ui.drawLists()[0]);
        EXPECT_NEAR(area, c.area, 1.0f);
    }
    // From the right: the visible part hugs the right edge, with the matching part of the texture.
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillOrigin = Image::FillOrigin::Right;
    bar.fillAmount = 0.25f;
    Frames(1);
    // A quarter of the 200 wide bar is 50, so it starts at 300 - 50 = 250 and at three quarters of
    // the texture's width.
    EXPECT_EQ(List().vertices[0].position.x, 250);
    EXPECT_FLOAT_EQ(List().vertices[0].uv.x, 0.75f);
}

TEST_F(DrawListTest, FillAmountStaysBetweenZeroAndOneHoweverItIsStepped) {
    struct Step {
        const char* name;
        float start, add, expected;
    };
    const Step steps[] = {
        {"set past full", 1.98f, 0, 1},          {"set below empty", -0.033f, 0, 0},
        {"set inside", 0.4f, 0, 0.4f},           {"added past full", 0.95f, 0.2f, 1},
        {"taken below empty", 0.02f, -0.05f, 0},
    };
    Image& bar = Box(canvas->gameObject(), "Bar", {{0, 0}, {100, 100}});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The value is clamped when it is stored and again when it is stepped: 0.95 + 0.2 ends at
        // 1, and 0.02 - 0.05 ends at 0.
        bar.fillAmount = s.start;
        bar.fillAmount += s.add;
        EXPECT_FLOAT_EQ(bar.fillAmount, s.expected);
    }
    // A full amount goes down at once when stepped back, instead of first working off an overshoot.
    bar.fillAmount = 1.5f;
    // 1.5 was stored as 1, so this gives 0.75; from an unclamped 1.5 it would give 1.25 and still
    // read as full.
    bar.fillAmount -= 0.25f;
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.75f);
}

TEST_F(DrawListTest, RadialFillSweepsClockwiseFromItsOrigin) {
    Image& ring = Box(canvas->gameObject(), "Ring", {{0, 0}, {100, 100}});
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = Image::FillOrigin::Top;
    ring.fillAmount = 0.25f;
    Frames(1);
    // A clockwise quarter from the top covers the top-right square only.
    for (const Vertex2D& v : List().vertices) {
        // The centre is canvas (50, 50), which is pixel y 1920 - 50. Right of it means a larger x,
        // above it a smaller y; the small margin allows for rounding.
        EXPECT_GE(v.position.x, 50 - 1e-3f);
        EXPECT_LE(v.position.y, 1920 - 50 + 1e-3f);
    }
}

TEST_F(DrawListTest, SlicedPanelsKeepTheirCornersAtAnySize) {
    Image& panel = Box(canvas->gameObject(), "Panel", {{0, 0}, {600, 300}});
    panel.SetSprite(ui.GetSprite(SpriteShape::RoundedRect), Image::Type::Sliced);
    Frames(1);
    const DrawList2D& l = List();
    // Three columns by three rows, with four vertices for each quad.
    ASSERT_EQ(l.vertices.size(), 36u);  // nine quads
    const float border = panel.sprite.border.x;
    // The top-left quad spans exactly the border in pixels and the border in the texture.
    EXPECT_FLOAT_EQ(l.vertices[1].position.x - l.vertices[0].position.x, border);
    // The border is in texels, so dividing by the atlas size turns it into texture coordinates.
    const float uvBorder = border / float(SpriteAtlas::kSize);
    EXPECT_NEAR(l.vertices[1].uv.x - l.vertices[0].uv.x, uvBorder, 1e-6f);

    // Smaller than its two borders: the corners shrink to fit.
    RectOf(panel.gameObject()).sizeDelta = {40, 40};
    Frames(1);
    // 40 * 40 = 1600. Corners left at full size would overlap or stick out, and Area() would come
    // out larger.
    EXPECT_FLOAT_EQ(Area(List()), 1600);
}

TEST_F(DrawListTest, MasksSetAClipRectInPixels) {
    Object& viewport = CreateUiObject("Viewport", canvas->gameObject());
    RectOf(viewport).Place({0, 0}, {100, 100}, {300, 200});
    // With the pivot at the lower left, the position is that corner, so the viewport spans x 100
    // to 400 and y 100 to 300.
    RectOf(viewport).pivot = {0, 0};
    viewport.AddComponent<RectMask>();
    Box(viewport, "Inside", {{0, 0}, {1000, 1000}});
    Frames(1);
    const DrawList2D& l = List();
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_TRUE(l.batches[0].clip);
    // Left, top, width and height: the top edge at canvas y 300 becomes pixel 1920 - 300. The clip
    // travels with the batch and follows the viewport, not the larger box inside it.
    EXPECT_EQ(l.batches[0].clipRect, Vec4(100, 1920 - 300, 300, 200));
}

TEST_F(DrawListTest, TextDrawsGlyphsFromAnR8AtlasAndLaysOutOnlyOnChange) {
    Object& o = CreateUiObject("Label", canvas->gameObject());
    RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {800, 200});
    Text& t = o.AddComponent<Text>();
    t.text = "Level 12";
    t.fontSize = 48;
    Frames(1);
    ASSERT_FALSE(ui.drawLists().empty());
    const DrawList2D& l = List();
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_TRUE(l.batches[0].alphaTexture);
    EXPECT_EQ(l.batches[0].indexCount, 7u * 6u);  // the space has no glyph
    ASSERT_NE(l.batches[0].texture, 0u);
    // Texture 0 stands for none, so ids start at 1 and the renderer's list is indexed by id - 1.
    EXPECT_EQ(renderer.textures.at(l.batches[0].texture - 1).format, TextureFormat::R8);
    // Centred in the box.
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex2D& v : l.vertices)
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    // The box is centred on a 1080 wide screen. The check uses the ink's edges, which need not
    // match the measured width exactly, hence the margin of 6.
    EXPECT_NEAR((minX + maxX) / 2, 540, 6);

    Frames(5);
    // Six frames have run by now with unchanged text, and only the first needed a layout.
    EXPECT_EQ(t.layoutCount(), 1);
    t.color = {1, 0, 0, 1};  // colour alone needs no new layout
    Frames(1);
    EXPECT_EQ(t.layoutCount(), 1);
    EXPECT_EQ(List().vertices[0].color, Vec4(1, 0, 0, 1));
    t.text = "Level 13";
    Frames(1);
    EXPECT_EQ(t.layoutCount(), 2);
    Screen::SetSize(540, 960);  // glyphs are rasterised at the new pixel size
    Frames(1);
    EXPECT_EQ(t.layoutCount(), 3);
}

TEST_F(DrawListTest, RichTextColoursAndArabicDraw) {
    Object& o = CreateUiObject("Label", canvas->gameObject());
    RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {900, 200});
    Text& t = o.AddComponent<Text>();
    t.text = "<color=#FF0000>A</color>B";
    t.color = {0, 0, 1, 1};
    Frames(1);
    // Two glyphs, so vertices 0 to 3 belong to A in its tag's red and 4 to 7 to B in the
    // component's own blue.
    ASSERT_EQ(List().vertices.size(), 8u);
    EXPECT_EQ(List().vertices[0].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(List().vertices[4].color, Vec4(0, 0, 1, 1));

    t.text = text::ToVisual("مرحبا بك");
    Frames(1);
    // The phrase has seven letters; asking for at least five quads leaves room for letters that
    // the font joins into one glyph.
    EXPECT_GE(List().vertices.size(), 4u * 5u);
}

}  // namespace
}  // namespace uitest
