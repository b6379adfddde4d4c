// The gameplay camera over real catalogue levels, autoplayed on a phone-sized view: the runner stays well
// inside the picture through every turn and jump, and the camera never leaps sideways between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/render/Camera.h"
#include "game/content/looks/ArrowBeacon.h"
#include "game/gameplay/CameraFollowScript.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

struct ViewFigures {
    int frames = 0, turns = 0, jumps = 0, levels = 0;
    float worstMargin = 1;    // smallest distance of the runner from a picture edge, in viewport units
    float worstSideways = 0;  // largest sideways camera move in one frame, in units
    int tapFrames = 0;        // frames with the runner within a tap's reach of the current waypoint
    int beaconMissing =
        0;  // of those, frames the floating arrow was not over it, off screen or behind the head
};

// The floating arrow marks the current waypoint, inside the picture and clear above the runner's head.
bool BeaconReadable(engine::Camera& camera, GameplayWorld& game) {
    const looks::ArrowBeacon* beacon = looks::ArrowBeacon::Current();
    const PlayerController& player = game.player();
    if (!beacon || !beacon->visual || !beacon->visual->activeInHierarchy()) return false;
    if (beacon->target() != player.waypointObjects->front().get()) return false;
    const engine::Vec3 b = camera.WorldToViewportPoint(beacon->transform().position());
    const engine::Vec3 head = camera.WorldToViewportPoint(game.position() + engine::Vec3(0, 0.5f, 0));
    const bool inside = b.z > 0 && b.x > 0.05f && b.x < 0.95f && b.y > 0.05f && b.y < 0.9f;
    // Hidden: drawn where the head is, or below it (the runner stands in front of the arrow's place).
    const bool behindHead = std::abs(b.x - head.x) < 0.1f && b.y < head.y + 0.03f;
    return inside && !behindHead;
}

// Autoplays `levels` levels from the start of a chapter and watches every frame of the runs.
ViewFigures Watch(int world, int chapter, int levels) {
    GameplayWorld game(nullptr);
    game.Load(world, chapter, 1, /*autoplay=*/true);
    engine::Camera* camera = engine::Camera::main();
    EXPECT_NE(camera, nullptr);
    if (!camera) return {};
    camera->SetPixelSize(540, 960);
    ViewFigures f;
    engine::Vec3 lastCamera = camera->transform().position();
    ArrowDir lastHeading = game.player().CurrentDirection;
    bool wasJumping = false;
    const int startLevel = game.store().CurrentGameplayLevelLocalIndex;
    const bool done = game.RunUntil(
        [&] {
            const engine::Vec3 now = camera->transform().position();
            const bool running =
                !game.player().NoPlayerFunctionality && game.manager().m_CameraFollowScript->FollowTarget;
            if (running) {
                ++f.frames;
                const float sideways = std::abs(glm::dot(now - lastCamera, camera->transform().right()));
                f.worstSideways = std::max(f.worstSideways, sideways);
                // Feet and head of the runner.
                for (float up : {-0.5f, 0.5f}) {
                    const engine::Vec3 v =
                        camera->WorldToViewportPoint(game.position() + engine::Vec3(0, up, 0));
                    EXPECT_GT(v.z, 0) << "behind the camera";
                    f.worstMargin = std::min({f.worstMargin, v.x, 1 - v.x, v.y, 1 - v.y});
                }
                const PlayerController& p = game.player();
                if (!p.waypointObjects->empty() && p.waypointObjects->front() &&
                    engine::math::Distance(p.waypointObjects->front()->position(), game.position()) <= 1.0f) {
                    ++f.tapFrames;
                    if (!BeaconReadable(*camera, game)) ++f.beaconMissing;
                }
                if (game.player().CurrentDirection != lastHeading) ++f.turns;
                if (game.player().isJumping() && !wasJumping) ++f.jumps;
            }
            lastHeading = game.player().CurrentDirection;
            wasJumping = game.player().isJumping();
            lastCamera = now;
            return game.store().CurrentGameplayLevelLocalIndex >= startLevel + levels;
        },
        levels * 60.0);
    EXPECT_TRUE(done) << "the autoplayer did not finish " << levels << " levels";
    EXPECT_EQ(game.player().lostRuns(), 0);
    f.levels = levels;
    return f;
}

struct Case {
    int world, chapter, levels;
};

class CameraView : public ::testing::TestWithParam<Case> {};

TEST_P(CameraView, RunnerStaysInViewThroughEveryTurn) {
    const Case c = GetParam();
    const ViewFigures f = Watch(c.world, c.chapter, c.levels);
    std::printf(
        "world %d chapter %d: %d frames, %d turns, %d jumps; runner at least %.2f from an edge, "
        "camera sideways at most %.3f units a frame; arrow unreadable in %d of %d tap frames\n",
        c.world, c.chapter, f.frames, f.turns, f.jumps, f.worstMargin, f.worstSideways, f.beaconMissing,
        f.tapFrames);
    EXPECT_GT(f.turns, 4) << "the levels should turn";
    EXPECT_GT(f.worstMargin, 0.1f) << "the runner came near the picture's edge";
    // The runner moves at most 3.6 units a second and two 50 Hz physics steps can fall in one 60 Hz frame:
    // a camera that follows its position moves about 0.15 a frame. A camera turned with the runner leapt 6.5.
    EXPECT_LT(f.worstSideways, 0.2f);
    EXPECT_GT(f.tapFrames, 0);
    EXPECT_EQ(f.beaconMissing, 0) << "the arrow to tap must float in view over the runner's head";
}

INSTANTIATE_TEST_SUITE_P(FirstAndLastChapters, CameraView, ::testing::Values(Case{1, 1, 8}, Case{3, 10, 8}),
                         [](const auto& test) {
                             return "World" + std::to_string(test.param.world) + "Chapter" +
                                    std::to_string(test.param.chapter);
                         });

// On the chapter's first level the runner starts at the origin; on a later one at the end of the level
// before, where the camera must be carried too.
class StartScreenCircling : public ::testing::TestWithParam<int> {};

TEST_P(StartScreenCircling, KeepsTheRunnerWellInside) {
    GameplayWorld game(nullptr);
    game.Load(2, 1, GetParam());
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->SetPixelSize(540, 960);
    ASSERT_FALSE(game.manager().m_CameraFollowScript->FollowTarget);
    float worst = 1;
    // Twelve seconds: more than a full circle at 30 degrees a second.
    for (int i = 0; i < 720; ++i) {
        game.Frames(1);
        for (float up : {-0.5f, 0.5f}) {
            const engine::Vec3 v = camera->WorldToViewportPoint(game.position() + engine::Vec3(0, up, 0));
            ASSERT_GT(v.z, 0);
            worst = std::min({worst, v.x, 1 - v.x, v.y, 1 - v.y});
        }
    }
    EXPECT_GT(worst, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Levels, StartScreenCircling, ::testing::Values(1, 3, 17),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

// The floating arrow marks the one waypoint to tap: the first of two sharing a spot, the next once that is
// taken, none when the level's taps are used up, and the level's first again after a retry.
TEST(FloatingArrow, MarksTheCurrentWaypointThroughTapsAndARetry) {
    LevelLayout level = RoadBuilder(2.3f).Straight(12).Finish();
    for (auto [d, z] : {std::pair{ArrowDir::Right, 3.0f}, {ArrowDir::Left, 5.0f}, {ArrowDir::Forward, 5.0f}})
        level.waypoints.push_back({d, {0, 0.5f, z}, 0});
    level.jewels.push_back({0, 0.8f, 3});
    GameplayWorld world(level);
    world.Load(1, 1, 1);
    world.store().CurrentGlobalData.PlayedTutorial = 1;
    const looks::ArrowBeacon* beacon = looks::ArrowBeacon::Current();
    ASSERT_NE(beacon, nullptr);
    PlayerController& player = world.player();
    const WaypointObjectList first = *player.waypointObjects;
    ASSERT_EQ(first.size(), 3u);
    auto shown = [&] { return beacon->visual->activeSelf(); };
    world.Frames(1);
    EXPECT_EQ(beacon->target(), first[0].get());
    EXPECT_TRUE(shown());
    EXPECT_NEAR(beacon->transform().position().y, first[0]->position().y + beacon->height, 1e-4f);

    player.RequestNextMove(false);
    world.Frames(1);
    EXPECT_EQ(beacon->target(), first[1].get()) << "the first of the two on one spot, not the second";
    player.RequestNextMove(false);
    world.Frames(1);
    EXPECT_EQ(beacon->target(), first[2].get());
    player.RequestNextMove(false);
    world.Frames(1);
    EXPECT_EQ(beacon->target(), nullptr);
    EXPECT_FALSE(shown());

    world.manager().OnGameStart(false, false);
    world.Frames(2);
    ASSERT_FALSE(player.waypointObjects->empty());
    EXPECT_EQ(beacon->target(), player.waypointObjects->front().get());
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace tapway::scenario
