// A lost run shows its cause before the level-failed screen takes over: the runner tips over where it
// stumbled or fell, a red flash, the lost sound; the screen's buttons answer only once it has faded in.
#include <gtest/gtest.h>

#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

struct Cause {
    const char* name;
    bool earlyJump;  // tapped a jump too far from its waypoint; otherwise ran into a gap untapped
};

class LostRunCueShows : public ::testing::TestWithParam<Cause> {};

TEST_P(LostRunCueShows, CauseBeforeTheFailedScreen) {
    GameplayWorld world(RoadBuilder(2.3f).Straight(3).Gap().Straight(4).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    int lostSounds = 0;
    gameplay_audio::SetSoundSink([&](GameSound s) { lostSounds += s == GameSound::LoseLevel; });
    PlayerController& player = world.player();
    if (GetParam().earlyJump) {
        world.Frames(2);
        player.RequestNextMove(false);
    }
    ASSERT_TRUE(world.RunUntil([&] { return player.lostRuns() > 0; }, 10));
    world.Frames(1);
    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    LostRunCue* cue = failed.GetComponent<LostRunCue>();
    ASSERT_NE(cue, nullptr);
    ASSERT_TRUE(failed.gameObject().activeSelf());
    EXPECT_EQ(lostSounds, 1);

    // At first: red on screen, the screen itself held back and not answering taps.
    ASSERT_TRUE(cue->flash);
    EXPECT_TRUE(cue->flash->gameObject().activeInHierarchy());
    EXPECT_GT(cue->flash->color.a, 0.3f);
    EXPECT_LT(cue->screenAlpha(), 0.01f);
    EXPECT_FALSE(cue->screenContent->interactable);

    // Midway the runner has tipped over; by the end the flash is gone and the screen is fully there.
    world.Seconds(0.45);
    const engine::Vec3 up = cue->runnerLook->up();
    EXPECT_LT(up.y, 0.5f) << "the runner should lie tipped over";
    world.Seconds(0.6);
    EXPECT_FALSE(cue->flash->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(cue->screenAlpha(), 1.0f);
    EXPECT_TRUE(cue->screenContent->interactable);

    // A retry stands the runner up again.
    failed.OnRetryButton();
    world.Frames(2);
    EXPECT_NEAR(cue->runnerLook->up().y, 1.0f, 1e-4f);
    EXPECT_FALSE(cue->flash->gameObject().activeInHierarchy());
    gameplay_audio::SetSoundSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EarlyJumpAndFall, LostRunCueShows,
                         ::testing::Values(Cause{"EarlyJump", true}, Cause{"Fall", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tapway::scenario
