// The autoplayer with a person's timing: each tap lands its drawn lateness after the exact moment, measured
// from where the runner is, so a late turn leaves the runner that far off the next stretch's middle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// Plays small built roads with the autoplayer under a chosen bias, jitter and seed, and checks
// where the runner really turned. Play starts the level, watches it frame by frame and returns the
// offset of each turn with the outcome from the autoplayer's report. The tests compare those
// offsets with bias times speed, push the timing far enough to lose the run, and replay seeds to
// see which runs repeat.
struct TimedRun {
    std::vector<float> turnOffsets;  // the runner's distance past each turn's waypoint when it turned
    int lostRuns = 0;
    bool levelDone = false;
};

TimedRun Play(const LevelLayout& level, int biasMs, int jitterMs, unsigned long long seed) {
    GameplayWorld game(level);
    GameplayLaunch launch;
    launch.world = launch.chapter = launch.level = 1;
    launch.autoplay = true;
    launch.runs = 1;
    launch.timing = true;
    launch.timingBiasMs = biasMs;
    launch.timingJitterMs = jitterMs;
    launch.timingSeed = seed;
    StartGameplay(game.engine(), launch);
    game.Frames(2);
    TimedRun run;
    ArrowDir heading = ArrowDir::Forward;
    engine::Vec3 waypoint{0};
    game.RunUntil(
        [&] {
            PlayerController& p = game.player();
            // Must come before the waypoint is refreshed below: at this point it still holds the
            // last frame's front waypoint, the one just taken. A jump, or a turn that keeps the
            // heading, changes no direction and records nothing.
            if (p.CurrentDirection != heading) {
                const engine::Vec3 along = heading == ArrowDir::Forward ? engine::Vec3(0, 0, 1)
                                           : heading == ArrowDir::Right ? engine::Vec3(1, 0, 0)
                                                                        : engine::Vec3(-1, 0, 0);
                // Measured along the old heading, so a late turn is positive and an early one
                // negative.
                run.turnOffsets.push_back(glm::dot(game.position() - waypoint, along));
                heading = p.CurrentDirection;
            }
            if (!p.waypointObjects->empty() && p.waypointObjects->front())
                waypoint = p.waypointObjects->front()->position();
            return game.engine().quitRequested();
        },
        60);
    const Autoplayer::Report& report = game.engine().FindObjectOfType<Autoplayer>()->report();
    run.lostRuns = int(report.failed.size());
    run.levelDone = report.completed.size() == 1;
    return run;
}

// Each Side gives two changes of heading, into the sideways run and back to forward, hence the
// four offsets the tests expect.
LevelLayout Turns(float speed) {
    return RoadBuilder(speed).Straight(5).Side(+1, 4).Straight(3).Side(-1, 3).Straight(3).Finish();
}

TEST(AutoplayTiming, ALateTapTurnsThatFarPastTheWaypoint) {
    const float speed = 2.0f;
    // One frame's run either way: the tap is read in the frame after the one that decides it.
    const float frame = speed / 60.0f;
    // At 2 units a second, 100 ms late is 0.2 units past the waypoint and -150 ms is 0.3 before
    // it; the tolerance is 0.05 units.
    for (int bias : {0, 100, -150}) {
        const TimedRun run = Play(Turns(speed), bias, 0, 1);
        EXPECT_TRUE(run.levelDone) << bias << " ms";
        ASSERT_EQ(run.turnOffsets.size(), 4u) << bias << " ms";
        for (float offset : run.turnOffsets)
            EXPECT_NEAR(offset, bias / 1000.0f * speed, 1.5f * frame) << bias << " ms";
    }
}

TEST(AutoplayTiming, TooLateATurnOrTooEarlyAJumpLosesTheRun) {
    struct Case {
        const char* what;
        LevelLayout level;
        int biasMs;
    };
    // With no jitter the error is exact: 0.5 s at 2.3 units a second is 1.15 units past the turn,
    // and 0.6 s is 1.38 units before the jump.
    const Case cases[] = {
        {"turn 0.5 s late", Turns(2.3f), 500},
        {"jump 0.6 s early", RoadBuilder(2.3f).Straight(5).Gap().Straight(4).Finish(), -600},
    };
    for (const Case& c : cases) {
        const TimedRun run = Play(c.level, c.biasMs, 0, 1);
        EXPECT_EQ(run.lostRuns, 1) << c.what;
        EXPECT_FALSE(run.levelDone) << c.what;
    }
}

TEST(AutoplayTiming, JitterIsDrawnPerWaypointFromTheSeed) {
    const TimedRun a = Play(Turns(2.0f), 0, 80, 7);
    const TimedRun again = Play(Turns(2.0f), 0, 80, 7);
    const TimedRun other = Play(Turns(2.0f), 0, 80, 8);
    // Full counts first, so that the two seeds differ in their timing and not because one run was
    // lost early.
    ASSERT_EQ(a.turnOffsets.size(), 4u);
    ASSERT_EQ(other.turnOffsets.size(), 4u);
    EXPECT_EQ(a.turnOffsets, again.turnOffsets) << "the same seed, the same run";
    EXPECT_NE(a.turnOffsets, other.turnOffsets);
    bool spread = false;
    for (float offset : a.turnOffsets) {
        // 80 ms at 2 units a second is 0.16 units, plus one frame's run of about 0.033.
        EXPECT_LE(std::abs(offset), 0.08f * 2.0f + 2.0f / 60.0f);
        // 0.02 units is 10 ms here; one offset shared by the whole run would not spread that far.
        spread = spread || std::abs(offset - a.turnOffsets[0]) > 0.02f;
    }
    EXPECT_TRUE(spread) << "each waypoint draws its own offset";
}

}  // namespace
}  // namespace tapway::scenario
