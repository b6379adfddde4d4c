// A lost run shows its cause before the level-failed screen takes over: a red flash and the lost sound; after
// a fall the runner tips over where it fell, after a jump tapped too early it runs on to the jump's waypoint,
// stumbles there and the word "too early" shows. It never stands frozen on the road, and the screen's buttons
// answer only once the screen has faded in.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

struct Cause {
    const char* name;
    LevelLayout (*road)();
    bool earlyJump;  // the jump tapped 2 units before its waypoint; otherwise a turn tapped 0.9 too late
};

LevelLayout JumpAhead() { return RoadBuilder(2.3f).Straight(5).Gap().Straight(4).Finish(); }
LevelLayout JumpAfterATurn() {
    return RoadBuilder(2.3f)
        .Straight(3)
        .SideWith(+1, [](RoadBuilder& b) { b.Straight(4).Gap().Straight(3); })
        .Straight(3)
        .Finish();
}
LevelLayout TurnTakenLate() { return RoadBuilder(2.3f).Straight(3).Side(+1, 4).Straight(3).Finish(); }

engine::Vec3 Along(ArrowDir heading) {
    return heading == ArrowDir::Right  ? engine::Vec3(1, 0, 0)
           : heading == ArrowDir::Left ? engine::Vec3(-1, 0, 0)
                                       : engine::Vec3(0, 0, 1);
}

class LostRunCueShows : public ::testing::TestWithParam<Cause> {};

TEST_P(LostRunCueShows, ItsCauseBeforeTheFailedScreen) {
    const Cause c = GetParam();
    GameplayWorld world(c.road());
    world.Load(1, 1, 1);
    world.StartRun();
    int lostSounds = 0;
    gameplay_audio::SetSoundSink([&](GameSound s) { lostSounds += s == GameSound::LoseLevel; });
    PlayerController& player = world.player();

    // Turns are tapped at their waypoint, or late; the jump long before its own.
    engine::Vec3 jumpWaypoint{0};
    ArrowDir heading = ArrowDir::Forward;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (player.lostRuns() > 0) return true;
            if (player.waypointData.empty()) return false;
            const engine::Vec3 w = player.waypointObjects->front()->position();
            const float ahead = glm::dot(w - world.position(), Along(player.CurrentDirection));
            const bool jump = player.waypointData.front() == ArrowDir::Jump;
            if (jump && ahead <= 2.0f) {
                jumpWaypoint = w;
                heading = player.CurrentDirection;
                player.RequestNextMove(false);
            } else if (!jump && ahead <= (c.earlyJump ? 0.0f : -0.9f)) {
                player.RequestNextMove(false);
            }
            return false;
        },
        10));
    ASSERT_EQ(player.lostRuns(), 1);
    EXPECT_EQ(player.lostRunCause(),
              c.earlyJump ? PlayerController::LostRunCause::EarlyJump : PlayerController::LostRunCause::Fall);
    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    LostRunCue* cue = failed.GetComponent<LostRunCue>();
    ASSERT_NE(cue, nullptr);
    ASSERT_TRUE(cue->runnerLook);
    ASSERT_TRUE(failed.gameObject().activeSelf());
    EXPECT_EQ(lostSounds, 1);

    // At first: red on screen, the screen itself held back and not answering taps.
    world.Frames(1);
    ASSERT_TRUE(cue->flash);
    EXPECT_TRUE(cue->flash->gameObject().activeInHierarchy());
    EXPECT_GT(cue->flash->color.a, 0.3f);
    EXPECT_LT(cue->screenAlpha(), 0.01f);
    EXPECT_FALSE(cue->screenContent->interactable);

    // Until the screen is there (within a bounded time), the runner is never upright and still on the road.
    const bool onRoad = world.position().y >= road::kStandingPivot - 0.05f;
    engine::Vec3 last = cue->runnerLook->position();
    int frames = 0, stillOnRoad = 0;
    bool wordShown = false;
    while (cue->screenAlpha() < 1 && frames < 90) {
        world.Frames(1);
        ++frames;
        const engine::Vec3 now = cue->runnerLook->position();
        const bool upright = cue->runnerLook->up().y > 0.9f;
        if (onRoad && upright && glm::length(now - last) < 0.002f) ++stillOnRoad;
        last = now;
        wordShown = wordShown || cue->showsTooEarly();
    }
    EXPECT_LT(frames, 90) << "the failed screen should be fully shown within 1.5 s";
    EXPECT_EQ(stillOnRoad, 0) << "frames with the runner frozen upright on solid road";
    EXPECT_FALSE(cue->flash->gameObject().activeInHierarchy());
    EXPECT_TRUE(cue->screenContent->interactable);
    EXPECT_FALSE(cue->showsTooEarly()) << "the word is gone once the screen is there";
    EXPECT_LT(cue->runnerLook->up().y, 0.5f) << "the runner should lie tipped over";
    if (c.earlyJump) {
        EXPECT_TRUE(wordShown) << "an early jump says so";
        // It stumbled at the jump's waypoint, not where the tap came.
        const float past = glm::dot(cue->runnerLook->position() - jumpWaypoint, Along(heading));
        EXPECT_GT(past, -0.4f);
        EXPECT_LT(past, 0.6f);
    } else {
        EXPECT_FALSE(wordShown) << "a late turn keeps its own cue: the fall";
        EXPECT_FLOAT_EQ(cue->runOnUnits(), 0);
        EXPECT_LT(world.position().y, road::kTop) << "the runner has left the road";
    }

    // A retry stands the runner up again, where its body is.
    failed.OnRetryButton();
    world.Frames(2);
    EXPECT_NEAR(cue->runnerLook->up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(cue->runnerLook->position() - world.position()), 0, 1e-4f);
    EXPECT_FALSE(cue->flash->gameObject().activeInHierarchy());
    EXPECT_FALSE(cue->showsTooEarly());
    gameplay_audio::SetSoundSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EarlyJumpAndLateTurn, LostRunCueShows,
                         ::testing::Values(Cause{"EarlyJump", JumpAhead, true},
                                           Cause{"EarlyJumpAfterATurn", JumpAfterATurn, true},
                                           Cause{"LateTurn", TurnTakenLate, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tapway::scenario
