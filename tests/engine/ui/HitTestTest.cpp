/*
 * Feeds pointer input through the fixture's helpers and checks which object the UI picks under a
 * point and which listeners run because of it. The setup builds one canvas with a button in its
 * middle, and the tests put overlays, groups, masks, labels or triggers around that button. Input
 * is handled when frames run, so a press, move or release queued by hand is followed by Frames
 * before its effect is checked. The click counter belongs to the fixture and is shared by every
 * step of a test, so expected values add up unless the test resets it.
 */
#include <string>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"

namespace uitest {
namespace {

struct HitTest : UiFixture {
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    // The middle of the button's rect, (440 + 640) / 2 and (900 + 1020) / 2, so a tap here reaches
    // the button unless something covers it.
    const Vec2 center{540, 960};
    void SetUp() override {
        canvas = &NewCanvas();
        button = &NewButton(canvas->gameObject(), "Button", {{440, 900}, {640, 1020}}, &clicks);
    }
    // A full-screen panel over the button, as popups are.
    Object& Overlay(Object& parent) {
        // Later siblings draw on top, so an overlay created after the button covers it until it is
        // moved in the sibling order.
        Image& img = Box(parent, "Overlay", {{0, 0}, {1080, 1920}}, {0, 0, 0, 0.5f});
        return img.gameObject();
    }
};

TEST_F(HitTest, TapOnAButtonClicksIt) {
    Tap(center);
    EXPECT_EQ(clicks, 1);
    Tap({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.Raycast(Px(center)), &button->gameObject());
}

TEST_F(HitTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    int other = 0;
    NewButton(canvas->gameObject(), "Other", {{440, 100}, {640, 220}}, &other);
    Down(center);
    // This frame lets the press be handled while the pointer is still on the first button; the
    // release then lands on the other one and neither may count it.
    Frames(1);
    Up({540, 160});
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 0);
    // Leaving and coming back before the release still clicks.
    Down(center);
    Frames(1);
    // The press still belongs to the first button while the pointer is over the other. Only the
    // place of the release matters, so the return gives one click.
    Move({540, 160});
    Frames(1);
    Up(center);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

// One row of overlay settings and the clicks a tap in the middle should give: 0 if the overlay
// takes the hit, 1 if the button gets it. Rows after the first switch off a single flag, so a
// failure points to that flag.
struct BlockCase {
    const char* name;
    bool overlayActive;
    bool groupBlocks;
    bool raycastTarget;
    int expectedClicks;
};

TEST_F(HitTest, OverlaysBlockUnlessInactiveTransparentToRaysOrNotTargets) {
    const BlockCase cases[] = {
        {"overlay blocks", true, true, true, 0},
        {"inactive overlay", false, true, true, 1},
        {"group lets rays through", true, false, true, 1},
        {"image not a raycast target", true, true, false, 1},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& overlay = Overlay(canvas->gameObject());
        overlay.SetActive(c.overlayActive);
        overlay.AddComponent<CanvasGroup>().blocksRaycasts = c.groupBlocks;
        overlay.GetComponent<Image>()->raycastTarget = c.raycastTarget;
        clicks = 0;
        Tap(center);
        EXPECT_EQ(clicks, c.expectedClicks);
        // The first row's overlay blocks, so if it stayed alive the later rows would get 0 clicks
        // instead of 1.
        engine.Destroy(overlay);
        Frames(1);
    }
}

TEST_F(HitTest, AnOverlayDrawnBelowTheButtonDoesNotBlockIt) {
    Object& overlay = Overlay(canvas->gameObject());
    overlay.transform().SetAsFirstSibling();
    Tap(center);
    EXPECT_EQ(clicks, 1);
    // Now the overlay is on top and takes the tap, so the count stays at the 1 from before.
    overlay.transform().SetAsLastSibling();
    Tap(center);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, AHigherSortOrderCanvasIsHitFirst) {
    // Order 5 here and -1 below lie on either side of the button's canvas, so the same overlay
    // first takes the tap and then lets it through.
    Canvas& popup = NewCanvas(5);
    Overlay(popup.gameObject());
    Tap(center);
    EXPECT_EQ(clicks, 0);
    popup.sortingOrder = -1;  // now drawn under the button's canvas
    Tap(center);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, NonInteractableGroupsStopClicksButStillTakeTheHit) {
    Object& page = CreateUiObject("Page", canvas->gameObject());
    RectOf(page).FillParent();
    auto& outer = page.AddComponent<CanvasGroup>();
    Object& inner = CreateUiObject("Inner", page);
    RectOf(inner).FillParent();
    int innerClicks = 0;
    Button& b = NewButton(inner, "InnerButton", {{440, 1300}, {640, 1420}}, &innerClicks);
    auto& innerGroup = inner.AddComponent<CanvasGroup>();

    // The inner group is still interactable itself; the block comes down from the outer group
    // through the hierarchy.
    outer.interactable = false;
    Tap({540, 1360});
    EXPECT_EQ(innerClicks, 0);
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_TRUE(ui.IsPointerOverGameObject());  // the button still covers the point

    innerGroup.ignoreParentGroups = true;  // a fresh chain starts here
    Tap({540, 1360});
    EXPECT_EQ(innerClicks, 1);

    outer.interactable = true;
    // Both groups allow input now, so the button's own flag is what stops the click.
    b.interactable = false;
    Tap({540, 1360});
    EXPECT_EQ(innerClicks, 1);
}

TEST_F(HitTest, DisabledButtonShowsItsDisabledTint) {
    button->interactable = false;
    // The disabled colour must be complete after a single frame, while the way back gets 30
    // frames, half a second, to fade.
    Frames(1);
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.disabledColor);
    button->interactable = true;
    Frames(30);  // the fade back runs on real time
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.normalColor);
}

TEST_F(HitTest, ClicksOnALabelReachTheButtonUnderIt) {
    Object& label = CreateUiObject("Label", button->gameObject());
    RectOf(label).FillParent();
    label.AddComponent<Text>().text = "Play";
    // The label is the topmost hit, yet the click is passed up to the button that is its parent.
    EXPECT_EQ(ui.Raycast(Px(center)), &label);
    Tap(center);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, PointerOverTracksTheTopmostTarget) {
    input.Queue({InputEvent::Type::PointerMove, Px({10, 10})});
    Frames(1);
    EXPECT_FALSE(ui.IsPointerOverGameObject());
    input.Queue({InputEvent::Type::PointerMove, Px(center)});
    Frames(1);
    EXPECT_TRUE(ui.IsPointerOverGameObject());
    button->gameObject().SetActive(false);
    // No frame runs after the button is hidden, so the answer must come from the present state and
    // not from the last frame's hit.
    EXPECT_FALSE(ui.IsPointerOverGameObject());
}

TEST_F(HitTest, MasksClipHitsToTheirRect) {
    Object& viewport = CreateUiObject("Viewport", canvas->gameObject());
    RectOf(viewport).Place({0, 0}, {0, 0}, {300, 300});
    RectOf(viewport).pivot = {0, 0};
    viewport.AddComponent<RectMask>();
    int inside = 0;
    // The button is 1000 wide but the mask ends at 300: x = 100 lies in both, x = 700 only in the
    // button's own rect.
    NewButton(viewport, "Wide", {{0, 0}, {1000, 100}}, &inside);
    Tap({100, 50});
    Tap({700, 50});  // beyond the mask
    EXPECT_EQ(inside, 1);
}

TEST_F(HitTest, EventTriggerSeesDownEnterAndExitOnAnyRect) {
    // A colour with zero alpha still takes hits. The area ends at y = 800, below the button, so
    // its taps leave the click counter alone.
    Image& area = Box(canvas->gameObject(), "TapArea", {{0, 0}, {1080, 800}}, {1, 1, 1, 0});
    auto& trigger = area.gameObject().AddComponent<EventTrigger>();
    std::string log;
    trigger.onPointerDown.AddListener([&](const PointerEventData&) { log += "down "; });
    trigger.onPointerEnter.AddListener([&](const PointerEventData&) { log += "enter "; });
    trigger.onPointerExit.AddListener([&](const PointerEventData&) { log += "exit "; });
    Tap({300, 300});
    EXPECT_EQ(log, "enter down exit ");
    EXPECT_EQ(clicks, 0);

    // With hover, the mouse enters and leaves without pressing.
    log.clear();
    ui.pointerHover = true;
    Move({300, 300});
    Frames(1);
    Move({300, 1500});
    Frames(1);
    EXPECT_EQ(log, "enter exit ");
}

TEST_F(HitTest, EnterAndExitFollowAFingerDraggedOffAControl) {
    auto& trigger = button->gameObject().AddComponent<EventTrigger>();
    std::string log;
    trigger.onPointerEnter.AddListener([&](const PointerEventData&) { log += "enter "; });
    trigger.onPointerExit.AddListener([&](const PointerEventData&) { log += "exit "; });
    Down(center);
    Frames(1);
    Move({10, 10});
    Frames(1);
    EXPECT_EQ(log, "enter exit ");
    // The exit came when the finger left the button, so the release must not add a second one.
    Up({10, 10});
    Frames(1);
    EXPECT_EQ(log, "enter exit ");
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    // The log listener captures nothing, so its counter is static to be within reach. A static
    // keeps its value if the test is run again in one process, hence the reset.
    static int errors = 0;
    errors = 0;
    log::SetListener([](log::Level level, std::string_view, void*) { errors += level == log::Level::Error; },
                     nullptr);
    log::SetEchoToStderr(false);
    // Drops the fixture's counting listener so that the throwing one comes first; a count of 1
    // then shows that the next listener still ran.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
    button->onClick.AddListener([this] { ++clicks; });
    Tap(center);
    log::SetListener(nullptr, nullptr);
    log::SetEchoToStderr(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(errors, 1);
}

TEST_F(HitTest, AButtonDestroyedByItsOwnClickLeavesNoDanglingState) {
    // From this click on, button points to a destroyed object, so the rest of the test looks only
    // at the counter and the UI.
    button->onClick.AddListener([this] { engine.Destroy(button->gameObject()); });
    Tap(center);
    EXPECT_EQ(clicks, 1);
    Frames(1);
    Tap(center);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.IsPointerOverGameObject());
}

}  // namespace
}  // namespace uitest
