// Screens over the running scene stay out of the way and readable: the level-complete banner keeps to the
// bottom third, below the runner, and leaves soon, labels over the road carry a dark outline, and the
// slow-motion offer that appears late on the start screen stays away from the thumb that taps to play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/StartGameCountdown.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TextShadow.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

// Three tests each build their own world on the same short road, load a level, and measure the
// live UI objects in pixels of a 1080x1920 screen whose y grows downwards. Control goes from
// loading, through a level completion or a tap where needed, to frames run until a label or panel
// changes. The two lookup helpers search the loaded scene, so they only make sense after Load.
LevelLayout Road() { return RoadBuilder(2.3f).Straight(6).Side(+1, 3).Straight(3).Finish(); }

// The search includes inactive objects, so a hidden start screen is found too. The result is
// dereferenced unchecked, so a scene holding one must be loaded.
StartGameplayScreen& StartScreen() {
    return *engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
}

std::vector<TextShadow*> ShadowsOf(const engine::ui::Text& label) {
    std::vector<TextShadow*> out;
    // Matching is by the label's address, so two labels with equal text keep separate outlines.
    // Hidden copies count as well.
    for (TextShadow* s : engine::Engine::Get().FindObjectsOfType<TextShadow>(true))
        if (s->source.get() == &label) out.push_back(s);
    return out;
}

TEST(ScreenReadability, LevelCompleteBannerKeepsBelowTheRunnerAndGoesSoon) {
    ScreensWorld world(Road());
    world.Load(1, 1, 3);
    GameManager& manager = world.manager();
    manager.GatheredDiamonds = 7;
    manager.GatheredAchivPoints = 35;
    manager.OnLevelCompleted();
    OnLevelCompleteInfo& info = *manager.onLevelCompleteInfoUI;
    engine::Object& panel = *info.totalObjsToActivate[0];
    ASSERT_TRUE(panel.activeSelf());
    const engine::ui::Rect r = engine::ui::RectOf(panel).ScreenRect();
    EXPECT_LE(r.max.y, 1920.0f);
    // The top edge must be at 1280 or lower down the screen, which leaves the upper two thirds
    // open.
    EXPECT_GE(r.min.y, 1920.0f * 2 / 3) << "the banner must leave the road ahead of the runner free";
    const engine::Vec3 feet = engine::Camera::main()->WorldToScreenPoint(world.position());
    EXPECT_GT(r.min.y, feet.y + 60) << "and the runner";
    EXPECT_LE(r.max.x - r.min.x, 0.6f * 1080) << "and stay small";
    // No frame has run since the completion call, so the measured time covers the banner's whole
    // showing.
    const double shownAt = engine::Time::time();
    ASSERT_TRUE(world.RunUntil([&] { return !panel.activeSelf(); }, 6));
    const double shown = engine::Time::time() - shownAt;
    std::printf("level-complete banner shown for %.2f s\n", shown);
    EXPECT_LT(shown, 2.8);
}

TEST(ScreenReadability, LabelsOverTheSceneCarryAnOutlineThatFollowsThem) {
    ScreensWorld world(Road());
    world.Load(1, 1, 1);
    engine::ui::Text& tap = *StartScreen().tapToPlayText;
    const std::vector<TextShadow*> shadows = ShadowsOf(tap);
    // Stopping here on too few copies also keeps the loop below from passing on an empty list.
    ASSERT_GE(shadows.size(), 4u);
    for (TextShadow* s : shadows) {
        const engine::ui::Text& t = *s->GetComponent<engine::ui::Text>();
        EXPECT_EQ(t.text, tap.text);
        EXPECT_EQ(t.fontSize, tap.fontSize);
        EXPECT_LT(t.color.r + t.color.g + t.color.b, 0.5f) << "a dark outline";
        EXPECT_GT(s->shade.a, 0.4f);
        // With a shade alpha of 0.8 and a label faded to 0.5, the copy must be at 0.4.
        EXPECT_NEAR(t.color.a, s->shade.a * tap.color.a, 1e-4f) << "fades with the label";
        EXPECT_LT(s->transform().GetSiblingIndex(), tap.transform().GetSiblingIndex()) << "drawn behind";
    }

    // The countdown's digits change; their outline follows, and fades with the label.
    world.Tap(*StartScreen().tapToPlayButton);
    // Tap queues the finger's release after its own frame, so the release needs a further frame to
    // arrive.
    world.Frames(2);
    engine::ui::Text& digit = *world.manager().startGameCountdownScript->countDownText;
    const std::vector<TextShadow*> digitShadows = ShadowsOf(digit);
    ASSERT_GE(digitShadows.size(), 4u);
    ASSERT_TRUE(world.RunUntil([&] { return digit.text == "2"; }, 3));
    // The wait ends as soon as the label itself reads 2; the extra frame gives the copies time to
    // take the text over.
    world.Frames(1);
    for (TextShadow* s : digitShadows) EXPECT_EQ(s->GetComponent<engine::ui::Text>()->text, "2");
    ASSERT_TRUE(world.RunUntil([&] { return !digit.isActiveAndEnabled(); }, 5));
    world.Frames(1);
    for (TextShadow* s : digitShadows)
        EXPECT_TRUE(!s->gameObject().activeInHierarchy() || s->GetComponent<engine::ui::Text>()->color.a == 0)
            << "no outline of a hidden label";
}

TEST(ScreenReadability, LateSlowMotionOfferStaysAwayFromTheTapToPlayThumb) {
    ScreensWorld world(Road());
    world.Load(1, 1, 1);
    StartGameplayScreen& screen = StartScreen();
    ASSERT_TRUE(screen.slowMoButton);
    const engine::ui::Rect slow = engine::ui::RectOf(screen.slowMoButton->gameObject()).ScreenRect();
    const engine::ui::Rect label = engine::ui::RectOf(screen.tapToPlayText->gameObject()).ScreenRect();
    EXPECT_LT(slow.max.y, 1920.0f / 2) << "the lower half is where the thumb taps to play";
    // Only vertical bands are compared: a button spanning 500 to 700 passes against a label
    // starting at 900, wherever they lie sideways.
    EXPECT_TRUE(slow.max.y < label.min.y || slow.min.y > label.max.y) << "clear of TAP TO PLAY";
}

}  // namespace
}  // namespace tapway::scenario
