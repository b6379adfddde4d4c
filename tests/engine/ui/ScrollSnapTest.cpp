/*
 * Builds a strip of pages with a snapping scroller and checks which page it rests on after drags,
 * flicks, taps and direct calls. Build makes the view, its content and the pages before it adds
 * the scroller, then runs a frame to lay them out. Tests move the strip, let it settle, and
 * compare the current page, the scroll offset in canvas units and the recorded page changes.
 * Offset and page agree only at rest, since the page number changes before the animation ends.
 */
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/ScrollSnap.h"

namespace uitest {
namespace {

// A full-width strip of three pages in the middle of the screen; a button on page 0.
struct ScrollSnapTest : UiFixture {
    // Null until Build has run, as is content; a test that makes its own view cannot use Settle.
    ScrollSnap* snap = nullptr;
    std::vector<int> changes;
    int pageButtonClicks = 0;
    Object* content = nullptr;

    // The scroller's type decides the paging direction, so it is the template argument. There must
    // be at least one page, because the button goes on page 0.
    template <class T>
    void Build(Vec2 size, int pages = 3) {
        Canvas& canvas = NewCanvas();
        Object& view = CreateUiObject("Pages", canvas.gameObject());
        RectOf(view).Place({0.5f, 0.5f}, {0, 0}, size);
        view.AddComponent<Image>().color = {1, 1, 1, 0};
        view.AddComponent<RectMask>();
        content = &CreateUiObject("Content", view);
        for (int i = 0; i < pages; ++i) {
            Object& page = CreateUiObject("Page" + std::to_string(i), *content);
            page.AddComponent<Image>().color = {0.1f * float(i), 0, 0, 1};
        }
        Object& button = CreateUiObject("PageButton", content->transform().GetChild(0).gameObject());
        RectOf(button).Place({0.5f, 0.5f}, {0, 0}, {300, 150});
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([this] { ++pageButtonClicks; });
        snap = &view.AddComponent<T>();
        // Attached before the first frame, so a notification sent during layout would be recorded
        // too; tests that expect an empty list rely on there being none.
        snap->onPageChange.AddListener([this](int p) { changes.push_back(p); });
        Frames(1);
    }
    void Horizontal() { Build<HorizontalScrollSnap>({1080, 800}); }
    // Frames until the snap stops moving, at most a second.
    void Settle() {
        // The limit turns a scroller that never stops into a failed check instead of an endless
        // loop.
        for (int i = 0; i < 60 && snap->isMoving(); ++i) Frames(1);
        EXPECT_FALSE(snap->isMoving());
    }
};

TEST_F(ScrollSnapTest, PagesSitSideBySideAtTheViewportSize) {
    Horizontal();
    EXPECT_EQ(snap->PageCount(), 3);
    EXPECT_EQ(snap->CurrentPage(), 0);
    auto& page2 = RectOf(content->transform().GetChild(2).gameObject());
    // Page 2 starts two widths to the right, 2 * 1080 = 2160, and its height of 800 is centred on
    // 960.
    EXPECT_EQ(page2.CanvasRect(), (Rect{{2160, 560}, {3240, 1360}}));
}

TEST_F(ScrollSnapTest, ALongSlowDragTurnsOnePageAndNotifiesOnce) {
    Horizontal();
    Drag({600, 960}, {200, 960}, 60);  // 400 of 1080 in a second, starting on the page's button
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_FLOAT_EQ(snap->scrollOffset(), 1080);
    EXPECT_EQ(RectOf(content->transform().GetChild(1).gameObject()).CanvasRect().min.x, 0);
    EXPECT_EQ(pageButtonClicks, 0);  // the drag began on the page's button
}

TEST_F(ScrollSnapTest, AShortSlowDragSnapsBack) {
    Horizontal();
    // 80 units in 40 frames is 120 per second and about 7 percent of a page: too short and too
    // slow to turn it.
    Drag({600, 960}, {520, 960}, 40);
    EXPECT_TRUE(snap->isMoving());
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(snap->scrollOffset(), 0);
}

TEST_F(ScrollSnapTest, AQuickFlickTurnsAPageEvenWhenShort) {
    Horizontal();
    Drag({600, 960}, {500, 960}, 3);  // 100 units in 3 frames: 2000 per second
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    Drag({500, 960}, {600, 960}, 3);
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(ScrollSnapTest, DraggingPastTheLastPageStaysOnIt) {
    Horizontal();
    snap->GoToScreen(2);
    // Forgets the change to page 2, so anything in the list afterwards came from the drag.
    changes.clear();
    // 600 units in 10 frames would be enough to turn a page if there were another one.
    Drag({900, 960}, {300, 960}, 10);
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(snap->scrollOffset(), 2160);
}

TEST_F(ScrollSnapTest, GoToScreenAtOnceOrAnimatedClampsAndNotifiesChangesOnly) {
    Horizontal();
    snap->GoToScreen(2);
    // Without the second argument the jump is immediate, so the offset is right with no frame in
    // between.
    EXPECT_FLOAT_EQ(snap->scrollOffset(), 2160);
    snap->GoToScreen(2);
    snap->GoToScreen(7);  // clamped to the last page
    EXPECT_EQ(changes, std::vector<int>{2});
    snap->GoToScreen(0, true);
    // The page number is already the target's while the strip is still on its way.
    EXPECT_EQ(snap->CurrentPage(), 0);
    Frames(9);  // 0.15 s of a 0.3 s ease-out: past half way already
    EXPECT_LT(snap->scrollOffset(), 1080);
    EXPECT_GT(snap->scrollOffset(), 0);
    Settle();
    EXPECT_FLOAT_EQ(snap->scrollOffset(), 0);
}

TEST_F(ScrollSnapTest, PagingRunsOnRealTimeWhileTheGameIsPaused) {
    Horizontal();
    // With game time stopped, Settle can succeed only if the animation uses real time.
    engine.clock().SetTimeScale(0);
    snap->NextScreen();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(snap->scrollOffset(), 1080);
}

TEST_F(ScrollSnapTest, NextAndPreviousButtonsStopAtTheEnds) {
    Canvas& canvas = NewCanvas(1);
    int unused = 0;
    Button& prev = NewButton(canvas.gameObject(), "Prev", {{0, 0}, {150, 150}}, &unused);
    Button& next = NewButton(canvas.gameObject(), "Next", {{900, 0}, {1050, 150}}, &unused);
    Canvas& main = NewCanvas();
    Object& view = CreateUiObject("Pages", main.gameObject());
    RectOf(view).FillParent();
    Object& c = CreateUiObject("Content", view);
    for (int i = 0; i < 2; ++i) CreateUiObject("Page", c);
    auto& s = view.AddComponent<HorizontalScrollSnap>();
    s.prevButton = &prev.gameObject();
    s.nextButton = &next.gameObject();
    // Set before the first frame, after which the scroller must already be on this page, the last
    // of the two.
    s.startingScreen = 1;
    Frames(1);
    EXPECT_EQ(s.CurrentPage(), 1);
    Tap({975, 75});  // next on the last page: nothing
    EXPECT_EQ(s.CurrentPage(), 1);
    Tap({75, 75});
    EXPECT_EQ(s.CurrentPage(), 0);
    Tap({75, 75});
    EXPECT_EQ(s.CurrentPage(), 0);
}

TEST_F(ScrollSnapTest, VerticalPagesStackDownwardsAndAnUpwardDragShowsTheNext) {
    Build<VerticalScrollSnap>({1080, 1000});
    auto& page1 = RectOf(content->transform().GetChild(1).gameObject());
    EXPECT_EQ(page1.CanvasRect().max.y, 460);  // just below page 0 (460..1460)
    // 400 of the 1000 page height, with y running upwards. The view spans 460 to 1460, so page 1
    // has to rise from below 460 to start there.
    Drag({540, 700}, {540, 1100}, 20);
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(page1.CanvasRect().min.y, 460);
}

TEST_F(ScrollSnapTest, ATapOnAPageButtonStillClicks) {
    Horizontal();
    // The middle of the button on page 0. A press that does not move is no drag, so the click goes
    // through.
    Tap({540, 960});
    EXPECT_EQ(pageButtonClicks, 1);
    EXPECT_EQ(snap->CurrentPage(), 0);
}

}  // namespace
}  // namespace uitest
