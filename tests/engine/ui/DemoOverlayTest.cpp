/*
 * Runs the demo overlay as a user would, finding its objects by name and tapping or dragging at
 * their centres. It covers the click counter, paging by swipe and by button, and the looping
 * progress bar. A last check holds the texts and buttons in the scene to minimum sizes.
 */
#include "UiTestSupport.h"
#include "apps/tapway/demo/DemoOverlay.h"
#include "engine/ui/ScrollSnap.h"

namespace uitest {
namespace {

struct DemoOverlayTest : UiFixture {
    void SetUp() override {
        tapway::demo::AddDemoOverlay();
        Frames(40);  // the panel has faded in
    }
};

TEST_F(DemoOverlayTest, TheButtonCountsItsClicksOnItsLabel) {
    Object* button = engine.Find("DemoClickButton");
    ASSERT_NE(button, nullptr);
    const Vec2 centre = RectOf(*button).CanvasRect().center();
    Tap(centre);
    Tap(centre);
    Text* label = button->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Clicks: 2");
    EXPECT_FALSE(ui.drawLists().empty());
}

TEST_F(DemoOverlayTest, PagesSwipeAndTheBarKeepsLooping) {
    Object* pages = engine.Find("DemoPages");
    ASSERT_NE(pages, nullptr);
    auto* snap = pages->GetComponent<HorizontalScrollSnap>();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->PageCount(), 3);
    const Vec2 c = RectOf(*pages).CanvasRect().center();
    // Drags 400 units to the left in 20 steps, which brings in the next page: from 0 to 1.
    Drag(c + Vec2(200, 0), c - Vec2(200, 0), 20);
    EXPECT_EQ(snap->CurrentPage(), 1);
    Object* next = engine.Find("DemoNext");
    ASSERT_NE(next, nullptr);
    Tap(RectOf(*next).CanvasRect().center());
    EXPECT_EQ(snap->CurrentPage(), 2);

    Image* fill = engine.Find("DemoBar")->GetComponentInChildren<Image>();
    // The first image found is the one around the bar. The moving fill sits on its first child, so
    // the pointer is moved on to that.
    fill = fill->transform().GetChild(0).gameObject().GetComponent<Image>();
    const float before = fill->fillAmount;
    Frames(30);
    EXPECT_NE(fill->fillAmount, before);
    Frames(120);  // past the end of a round: it starts again
    // Staying strictly between 0 and 1 shows that the bar began a new round and did not stop at
    // full.
    EXPECT_GT(fill->fillAmount, 0);
    EXPECT_LT(fill->fillAmount, 1);
}

TEST_F(DemoOverlayTest, TextsAndTouchTargetsAreBigEnoughForAPhone) {
    for (Text* t : engine.FindObjectsOfType<Text>()) EXPECT_GE(t->fontSize, 36) << t->gameObject().name();
    for (Button* b : engine.FindObjectsOfType<Button>()) {
        const Vec2 size = RectOf(b->gameObject()).CanvasRect().size();
        // The shorter side decides, so a wide but flat button does not pass.
        EXPECT_GE(std::min(size.x, size.y), 120) << b->gameObject().name();
    }
}

}  // namespace
}  // namespace uitest
