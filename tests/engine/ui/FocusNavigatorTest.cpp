// Keyboard and controller focus over UI built any which way: by the controls' rectangles on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// UiFixture's constructor runs before these members, so its services exist when the reference is
// bound. The destructor undoes the mirrored layout because that switch is a free function's
// setting, which would otherwise carry over into the next test in the process.
struct FocusTest : UiFixture {
    FocusNavigator& focus = *engine.GetService<FocusNavigator>();
    ~FocusTest() override { SetLayoutRightToLeft(false); }

    // Press and release arrive in the same frame, so the key is no longer held when this returns.
    void Key(engine::Key key) {
        input.Queue({InputEvent::Type::KeyDown, {}, 0, key});
        input.Queue({InputEvent::Type::KeyUp, {}, 0, key});
        Frames(1);
    }
    std::string Focused() { return focus.focused() ? focus.focused()->name() : "none"; }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const auto& t : focus.Targets()) names.push_back(t.object->name());
        return names;
    }
};

// A 2x2 grid of buttons (A B over C D), a wide one below, canvas units.
struct Grid {
    // Each button is given the address of its own counter, so the Grid must stay in place,
    // uncopied, while input is sent.
    int clicks[5] = {};
    Button* buttons[5] = {};
    Grid(FocusTest& t, Object& parent) {
        const char* names[] = {"A", "B", "C", "D", "Wide"};
        // C and D form one row without lining up exactly: their middles are at y 1110 and 1105.
        // Reading order has to group them by more than an equal y.
        const Rect rects[] = {{{100, 1400}, {400, 1600}},
                              {{600, 1400}, {900, 1600}},
                              {{100, 1000}, {400, 1220}},
                              {{620, 1010}, {900, 1200}},
                              {{100, 500}, {900, 700}}};
        for (int i = 0; i < 5; ++i) buttons[i] = &t.NewButton(parent, names[i], rects[i], &clicks[i]);
    }
};

TEST_F(FocusTest, ReadingOrderRunsByRowsFromTheLeadingSide) {
    Canvas& canvas = NewCanvas();
    Grid grid(*this, canvas.gameObject());
    Frames(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C", "D", "Wide"}));
    // No frame runs before the next Order(), so the direction has to be looked up when the targets
    // are asked for.
    SetLayoutRightToLeft(true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "D", "C", "Wide"}));
    // Tab cycles in that order, Shift-Tab back; the first key only shows the ring.
    Key(engine::Key::Tab);
    EXPECT_TRUE(focus.ringShown());
    EXPECT_EQ(Focused(), "B");
    Key(engine::Key::Tab);
    EXPECT_EQ(Focused(), "A");
    // From A the first step back reaches B, the second goes past the start to Wide.
    Key(engine::Key::BackTab);
    Key(engine::Key::BackTab);
    EXPECT_EQ(Focused(), "Wide") << "cycles round";
}

TEST_F(FocusTest, ArrowsGoToTheNearestControlThatWay) {
    Canvas& canvas = NewCanvas();
    Grid grid(*this, canvas.gameObject());
    Frames(1);
    struct Step {
        engine::Key key;
        const char* to;
    } steps[] = {{engine::Key::Down, "A"},                              // shows the ring where the focus is
                 {engine::Key::Right, "B"}, {engine::Key::Right, "B"},  // nothing further right
                 {engine::Key::Down, "D"},  {engine::Key::Left, "C"},  {engine::Key::Down, "Wide"},
                 {engine::Key::Up, "C"},    {engine::Key::Up, "A"},    {engine::Key::Up, "A"}};
    // The steps are one continuous walk, each starting where the last one ended, so their order
    // matters. Up from Wide is the close call: C's bottom edge is at 1000 and D's at 1010, and C's
    // middle is 250 units sideways from Wide's against D's 260, so C wins.
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.to) << "after key " << int(s.key);
    }
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedControlAndTakeTheKey) {
    Canvas& canvas = NewCanvas();
    Grid grid(*this, canvas.gameObject());
    // Without this the focus would start on A, the first in reading order.
    grid.buttons[3]->takesFirstFocus = true;
    Frames(1);
    Key(engine::Key::Return);
    EXPECT_EQ(grid.clicks[3], 1) << "the screen's main action is focused first";
    // Only the press is queued: with a release in the same frame, keyDown would be false whoever
    // took the key.
    input.Queue({InputEvent::Type::KeyDown, {}, 0, engine::Key::Space});
    engine.Frame();
    EXPECT_EQ(grid.clicks[3], 2);
    EXPECT_FALSE(input.keyDown(engine::Key::Space)) << "a press is not also the game's tap";
    EXPECT_FALSE(input.tapDown());
    // A touch hides the ring and presses where it lands.
    Tap({200, 1500});
    EXPECT_EQ(grid.clicks[0], 1);
    EXPECT_FALSE(focus.ringShown());
}

TEST_F(FocusTest, OnlyControlsATapWouldReachTakeTheFocus) {
    Canvas& canvas = NewCanvas();
    Grid grid(*this, canvas.gameObject());
    grid.buttons[0]->interactable = false;           // greyed
    grid.buttons[1]->navigable = false;              // has a key of its own
    grid.buttons[2]->gameObject().SetActive(false);  // hidden
    CanvasGroup& faded = grid.buttons[3]->gameObject().AddComponent<CanvasGroup>();
    faded.alpha = 0;  // faded out
    // Half of the wide button lies under a panel drawn later: its middle is covered.
    Box(canvas.gameObject(), "Panel", {{300, 400}, {1000, 800}});
    Frames(1);
    // Each button is out for a different reason, so one missed check would leave a name in the
    // list. Wide's middle (500, 600) lies under the panel, although its left end, x 100 to 300, is
    // still in the open.
    EXPECT_TRUE(Order().empty());
    input.Queue({InputEvent::Type::KeyDown, {}, 0, engine::Key::Space});
    engine.Frame();
    EXPECT_TRUE(input.tapDown()) << "with nothing to focus Space stays the game's tap";
    EXPECT_EQ(Focused(), "none");
}

TEST_F(FocusTest, APopupTakesTheFocusAndGivesItBackWhenItCloses) {
    Canvas& page = NewCanvas(0);
    Grid grid(*this, page.gameObject());
    Frames(1);
    Key(engine::Key::Tab);
    Key(engine::Key::Tab);
    // B rather than A, so that the return at the end can't be mistaken for a fresh start at the
    // first control.
    ASSERT_EQ(Focused(), "B");
    Canvas& popup = NewCanvas(5);
    // Covers the whole page, and blocks it even at half opacity.
    Box(popup.gameObject(), "Backdrop", {{0, 0}, {1080, 1920}}, {0, 0, 0, 0.5f});
    int ok = 0, cancel = 0;
    NewButton(popup.gameObject(), "Cancel", {{150, 900}, {450, 1050}}, &cancel);
    NewButton(popup.gameObject(), "Ok", {{630, 900}, {930, 1050}}, &ok);
    Frames(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Cancel", "Ok"})) << "the page under it is out of reach";
    EXPECT_EQ(Focused(), "Cancel");
    Key(engine::Key::Right);
    Key(engine::Key::Return);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(grid.clicks[1], 0);
    popup.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Focused(), "B") << "back where it was before the popup";
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedControlOverEverything) {
    Canvas& canvas = NewCanvas();
    Grid grid(*this, canvas.gameObject());
    Frames(1);
    EXPECT_EQ(focus.ringRect(), Rect{}) << "no ring before a key";
    Key(engine::Key::Down);
    const Rect ring = focus.ringRect();
    const Rect a = RectOf(grid.buttons[0]->gameObject()).ScreenRect();
    EXPECT_LT(ring.min.x, a.min.x);
    EXPECT_LT(ring.min.y, a.min.y);
    EXPECT_GT(ring.max.x, a.max.x);
    EXPECT_GT(ring.max.y, a.max.y);
    // Keeps both side margins together under 60, so a ring round the whole canvas would fail.
    EXPECT_LT(ring.width(), a.width() + 60);
}

}  // namespace
