// How much timing slack the road leaves: the span of tap positions around a turn and a jump that still
// succeed, at the slowest and the fastest level speed. The figures are printed; the tests require that a
// tap at the waypoint itself succeeds with room on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "game/tools/LevelCatalogue.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

struct Window {
    float early, late;  // units before (negative) and after the waypoint
    // Where the nearest refused tap on each side was read: the runner moves in physics steps (0.02 s), so the
    // true edge lies between a refused and an accepted reading, up to a step apart.
    float earlyRefused, lateRefused;
};

class Trials {
  public:
    explicit Trials(const LevelLayout& level) : world_(level) {
        world_.Load(1, 1, 1);
        world_.StartRun();
    }

    // Restarts the level, taps the first waypoint `offset` units past it along the heading, and reports
    // whether the character is still on the road `holdSeconds` later.
    bool Succeeds(float offset, double holdSeconds, float* actual) {
        world_.manager().OnGameStart(false, false);
        world_.RunUntil([&] { return !world_.player().NoPlayerFunctionality; }, 5);
        PlayerController& player = world_.player();
        const engine::Vec3 target = player.waypointObjects->front()->position();
        const int lostBefore = player.lostRuns();
        const bool tapped = world_.RunUntil([&] { return (world_.position() - target).z >= offset; }, 10);
        if (!tapped) return false;
        *actual = (world_.position() - target).z;
        player.RequestNextMove(false);
        world_.Seconds(holdSeconds);
        return player.lostRuns() == lostBefore;
    }

    // Restarts the level and taps the first waypoint on the first frame `when` holds; reports whether the
    // character is still on the road `holdSeconds` later.
    bool SucceedsWhen(const std::function<bool(const engine::Vec3& offset)>& when, double holdSeconds,
                      engine::Vec3* actual) {
        world_.manager().OnGameStart(false, false);
        world_.RunUntil([&] { return !world_.player().NoPlayerFunctionality; }, 5);
        PlayerController& player = world_.player();
        const engine::Vec3 target = player.waypointObjects->front()->position();
        const int lostBefore = player.lostRuns();
        if (!world_.RunUntil([&] { return when(world_.position() - target); }, 10)) return false;
        *actual = world_.position() - target;
        player.RequestNextMove(false);
        world_.Seconds(holdSeconds);
        return player.lostRuns() == lostBefore;
    }

    // Bisects the last good and the first bad offset on each side of the waypoint.
    Window Measure(double holdSeconds) {
        auto edge = [&](float good, float bad, float* refused) {
            float lastGood = good, actual = 0;
            *refused = bad;
            for (int i = 0; i < 9; ++i) {
                const float mid = (good + bad) / 2;
                if (Succeeds(mid, holdSeconds, &actual))
                    good = mid, lastGood = actual;
                else
                    bad = mid, *refused = actual;
            }
            return lastGood;
        };
        Window w{};
        w.early = edge(0, -2.0f, &w.earlyRefused);
        w.late = edge(0, 1.5f, &w.lateRefused);
        return w;
    }

    GameplayWorld& world() { return world_; }

  private:
    GameplayWorld world_;
};

LevelLayout TurnLevel(float speed) { return RoadBuilder(speed).Straight(5).Side(+1, 4).Straight(3).Finish(); }
LevelLayout JumpLevel(float speed) { return RoadBuilder(speed).Straight(5).Gap().Straight(4).Finish(); }

class RoadFairness : public ::testing::TestWithParam<float> {};

TEST_P(RoadFairness, TurnTappedAtItsWaypointStaysOnTheRoad) {
    const float speed = GetParam();
    Trials trials(TurnLevel(speed));
    float actual = 0;
    ASSERT_TRUE(trials.Succeeds(0, 0.9, &actual));
    const Window w = trials.Measure(0.9);
    std::printf("turn window at speed %.1f: %.2f .. %.2f units (%.0f ms early, %.0f ms late)\n", speed,
                w.early, w.late, -w.early / speed * 1000, w.late / speed * 1000);
    // The catalogue's window model may not promise more than the road gives.
    EXPECT_LT(w.early, -kTurnEarly);
    EXPECT_GT(w.late, kTurnLate);
}

// A turn keeps its sideways offset along the stretch it leads onto: over a narrow piece there, only the
// piece's half width (and a little of the runner's round bottom) either way.
TEST_P(RoadFairness, TurnOntoANarrowPieceLeavesItsHalfWidth) {
    const float speed = GetParam();
    Trials trials(RoadBuilder(speed)
                      .Straight(5)
                      .SideWith(+1, [](RoadBuilder& b) { b.Straight(1).Narrow().Straight(3); })
                      .Straight(3)
                      .Finish());
    const double hold = 3.4 / speed + 0.3;  // until the runner is past the narrow piece
    float actual = 0;
    ASSERT_TRUE(trials.Succeeds(0, hold, &actual));
    const Window w = trials.Measure(hold);
    std::printf("turn onto a narrow piece at speed %.1f: %.2f .. %.2f units (%.0f ms early, %.0f ms late)\n",
                speed, w.early, w.late, -w.early / speed * 1000, w.late / speed * 1000);
    EXPECT_LT(w.early, -kTurnOntoNarrow);
    EXPECT_GT(w.late, kTurnOntoNarrow);
    EXPECT_LT(w.late, road::kNarrowWidth) << "a plain piece's window: the narrow piece was not in the way";
}

TEST_P(RoadFairness, JumpTappedAtItsWaypointClearsTheGap) {
    const float speed = GetParam();
    Trials trials(JumpLevel(speed));
    float actual = 0;
    ASSERT_TRUE(trials.Succeeds(0, 1.2, &actual));
    const Window w = trials.Measure(1.2);
    std::printf(
        "jump window at speed %.1f: %.2f .. %.2f units (%.0f ms early, %.0f ms late); refused at %.3f\n",
        speed, w.early, w.late, -w.early / speed * 1000, w.late / speed * 1000, w.earlyRefused);
    EXPECT_LT(w.early, -0.2f);
    EXPECT_GT(w.late, kJumpLate);
    // The early edge is the jump rule's: 1.0 from a waypoint 0.3 below the runner's pivot, 0.954 along the
    // road. A reading lands on it only to within the physics step the runner last moved by.
    const float rule = std::sqrt(1.0f - 0.3f * 0.3f), step = speed * 0.02f + 1e-3f;
    EXPECT_LT(w.earlyRefused, -rule);
    EXPECT_GE(w.early, -rule);
    EXPECT_LT(w.early - w.earlyRefused, step)
        << "the measured edge should be one physics step from the rule's";
}

TEST_P(RoadFairness, NarrowPiecesArePassableAfterATurn) {
    const float speed = GetParam();
    GameplayWorld world(
        RoadBuilder(speed).Straight(5).Side(-1, 2).Narrow().Straight(1).Narrow().Straight(3).Finish());
    world.Load(1, 1, 1, /*autoplay=*/true);
    ASSERT_TRUE(world.RunUntil([&] { return world.store().CurrentGameplayLevelLocalIndex == 1; }, 30));
    EXPECT_EQ(world.player().lostRuns(), 0);
}

// Every tap the jump rule accepts while the runner still stands on the road must clear the gap: the first
// frame within 1.0 of the waypoint, and the last frame before the runner drops off the gap's near edge or
// passes the waypoint by 0.8 (where it is skipped).
TEST_P(RoadFairness, EveryAcceptedJumpLandsOnTheRoad) {
    const float speed = GetParam();
    Trials trials(JumpLevel(speed));
    engine::Vec3 at{0};
    EXPECT_TRUE(trials.SucceedsWhen([](const engine::Vec3& d) { return glm::length(d) <= 1.0f; }, 1.2, &at))
        << "earliest accepted tap at " << at.z;
    const float step = speed / 60.0f;
    EXPECT_GT(glm::length(at), 1.0f - step - 0.01f) << "the first accepted frame";
    const float standing = road::kStandingPivot - 0.02f;
    EXPECT_TRUE(trials.SucceedsWhen(
        [&](const engine::Vec3& d) {
            const float y = trials.world().position().y;
            return d.z > 0 &&
                   (y < standing || d.z + step > 0.8f || glm::length(d + engine::Vec3(0, 0, step)) > 1);
        },
        1.2, &at))
        << "latest accepted tap at " << at.z;
    EXPECT_GT(at.z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(SlowestAndFastest, RoadFairness, ::testing::Values(1.8f, 2.3f, 3.6f));

}  // namespace
}  // namespace tapway::scenario
