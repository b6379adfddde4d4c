// The gameplay camera over real catalogue levels, autoplayed on a phone-sized view: the runner stays well
// inside the picture through every turn and jump, and the camera never leaps sideways between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/render/Camera.h"
#include "game/gameplay/CameraFollowScript.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

struct ViewFigures {
    int frames = 0, turns = 0, jumps = 0, levels = 0;
    float worstMargin = 1;    // smallest distance of the runner from a picture edge, in viewport units
    float worstSideways = 0;  // largest sideways camera move in one frame, in units
};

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
        "camera sideways at most %.3f units a frame\n",
        c.world, c.chapter, f.frames, f.turns, f.jumps, f.worstMargin, f.worstSideways);
    EXPECT_GT(f.turns, 4) << "the levels should turn";
    EXPECT_GT(f.worstMargin, 0.1f) << "the runner came near the picture's edge";
    // The runner moves at most 3.6 units a second and two 50 Hz physics steps can fall in one 60 Hz frame:
    // a camera that follows its position moves about 0.15 a frame. A camera turned with the runner leapt 6.5.
    EXPECT_LT(f.worstSideways, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLastChapters, CameraView, ::testing::Values(Case{1, 1, 4}, Case{3, 10, 2}),
                         [](const auto& info) {
                             return "World" + std::to_string(info.param.world) + "Chapter" +
                                    std::to_string(info.param.chapter);
                         });

TEST(CameraView, StartScreenCirclingKeepsTheRunnerWellInside) {
    GameplayWorld game(nullptr);
    game.Load(1, 1, 1);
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

}  // namespace
}  // namespace tapway::scenario
