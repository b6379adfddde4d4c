/*
 * Checks how canvas scale, anchors, pivots and sizes turn into rectangles, and how sibling order
 * turns into drawing order. A canvas scale is derived from the window size first; rects are then
 * worked out in canvas units from parent to child, and ScreenRect gives the result in pixels.
 * Canvas y runs upwards and screen y downwards, so a gap at the top of the canvas appears as a
 * small y on the screen.
 */
#include "UiTestSupport.h"

namespace uitest {
namespace {

// A window in pixels, the scale it should give, and the canvas size that follows as screen divided
// by scale.
struct ScaleCase {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
};

TEST(CanvasScale, FitsTheReferenceIntoEveryWindowShape) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}},                // the reference itself
        {{540, 960}, 0.5f, {1080, 1920}},                  // same aspect, half size
        {{720, 1920}, 720.0f / 1080, {1080, 2880}},        // narrower: width matched, extra height
        {{1440, 1920}, 1.0f, {1440, 1920}},                // wider: height matched, extra width
        {{1920, 1080}, 1080.0f / 1920, {3413.33f, 1920}},  // landscape desktop window
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        // The expected scale is the smaller of width / 1080 and height / 1920. For 720x1920 that
        // is min(0.667, 1), which makes the canvas 1080 by 2880.
        const float s = Canvas::ScaleFactorFor(c.screen, {1080, 1920});
        EXPECT_NEAR(s, c.scale, 1e-5f);
        EXPECT_NEAR(c.screen.x / s, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(c.screen.y / s, c.canvasSize.y, 0.01f);
        // The whole reference area is always visible.
        EXPECT_GE(c.screen.x / s, 1080 - 0.01f);
        EXPECT_GE(c.screen.y / s, 1920 - 0.01f);
    }
}

struct RectLayoutTest : UiFixture {};

TEST_F(RectLayoutTest, AnchoredCornersStayPutUnderEveryWindowSize) {
    Canvas& canvas = NewCanvas();
    Object& pause = CreateUiObject("Pause", canvas.gameObject());
    RectOf(pause).Place({1, 1}, {-40, -40}, {120, 120});  // top-right corner
    // With the pivot in the same corner as the anchor, the offset of -40 is the gap between the
    // two corners and not a distance to the rect's centre.
    RectOf(pause).pivot = {1, 1};
    Object& bar = CreateUiObject("Bar", canvas.gameObject());
    RectOf(bar).anchorMin = {0, 0};
    RectOf(bar).anchorMax = {1, 0};
    RectOf(bar).pivot = {0.5f, 0};
    RectOf(bar).sizeDelta = {-100, 200};  // 50 in from each side, 200 high, on the bottom edge

    for (Vec2 screen :
         {Vec2(1080, 1920), Vec2(540, 960), Vec2(720, 1920), Vec2(1440, 1920), Vec2(1920, 1080)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        // No frame runs after the resize, so the scale and the rects must follow the new size when
        // they are read.
        Screen::SetSize(int(screen.x), int(screen.y));
        const float s = canvas.ScaleFactor();
        const Rect p = RectOf(pause).ScreenRect();
        EXPECT_NEAR(p.max.x, screen.x - 40 * s, 0.01f);
        EXPECT_NEAR(p.min.y, 40 * s, 0.01f);
        EXPECT_NEAR(p.width(), 120 * s, 0.01f);
        EXPECT_NEAR(p.height(), 120 * s, 0.01f);
        const Rect b = RectOf(bar).ScreenRect();
        EXPECT_NEAR(b.min.x, 50 * s, 0.01f);
        EXPECT_NEAR(b.max.x, screen.x - 50 * s, 0.01f);
        EXPECT_NEAR(b.max.y, screen.y, 0.01f);
        EXPECT_NEAR(b.height(), 200 * s, 0.01f);
    }
}

TEST_F(RectLayoutTest, NestedRectsUsePivotAnchorsAndParentScale) {
    Canvas& canvas = NewCanvas();
    Object& panel = CreateUiObject("Panel", canvas.gameObject());
    RectOf(panel).Place({0.5f, 0.5f}, {0, 0}, {400, 200});  // centred: x 340..740, y 860..1060
    Object& child = CreateUiObject("Child", panel);
    RectOf(child).FillParent({10, 20});
    // The insets are 10 at the sides and 20 at top and bottom: 340 + 10 = 350, 740 - 10 = 730, 860
    // + 20 = 880, 1060 - 20 = 1040. The local rect below has the same 380 by 160 size, measured
    // from the child's own pivot.
    EXPECT_EQ(RectOf(child).CanvasRect(), (Rect{{350, 880}, {730, 1040}}));
    EXPECT_EQ(RectOf(child).rect(), (Rect{{-190, -80}, {190, 80}}));

    // A scale on the panel scales the child about the panel's pivot.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(RectOf(panel).CanvasRect(), (Rect{{440, 910}, {640, 1010}}));
    // Half of the child's 190 by 80 half-size is 95 by 40, around the panel's pivot at (540, 960).
    EXPECT_EQ(RectOf(child).CanvasRect(), (Rect{{445, 920}, {635, 1000}}));
}

TEST_F(RectLayoutTest, SizeAndLocalPositionHelpersWorkWithAnyAnchors) {
    Canvas& canvas = NewCanvas();
    Object& panel = CreateUiObject("Panel", canvas.gameObject());
    RectOf(panel).Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    Object& child = CreateUiObject("Child", panel);
    RectTransform& rt = RectOf(child);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0, 0};
    // The anchors span the panel's width of 400, so a final width of 100 needs a size delta of
    // -300; SetSize takes the final size and spares the caller that sum.
    rt.SetSize({100, 50});
    EXPECT_EQ(rt.size(), Vec2(100, 50));

    // Local position is the pivot's offset from the parent's pivot (the panel's centre).
    rt.SetLocalPosition({-200, -100});
    EXPECT_NEAR(rt.localPosition().x, -200, 1e-4f);
    EXPECT_NEAR(rt.localPosition().y, -100, 1e-4f);
    // The panel's centre (540, 960) less (200, 100) is its lower left corner.
    EXPECT_EQ(rt.CanvasRect().min, Vec2(340, 860));
}

TEST_F(RectLayoutTest, SiblingIndexDecidesDrawingOrder) {
    Canvas& canvas = NewCanvas();
    Box(canvas.gameObject(), "Red", {{0, 0}, {10, 10}}, {1, 0, 0, 1});
    Image& blue = Box(canvas.gameObject(), "Blue", {{0, 0}, {10, 10}}, {0, 0, 1, 1});
    Frames(1);
    // An assertion that stops the test, because the next lines index the first draw list.
    ASSERT_EQ(ui.drawLists().size(), 1u);
    // Vertices are stored in drawing order, so the first one has the colour of the rearmost box.
    EXPECT_EQ(ui.drawLists()[0].vertices.front().color, Vec4(1, 0, 0, 1));
    blue.transform().SetAsFirstSibling();
    Frames(1);
    EXPECT_EQ(ui.drawLists()[0].vertices.front().color, Vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace uitest
