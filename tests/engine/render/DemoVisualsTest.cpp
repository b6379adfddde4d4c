/*
 * Adds the demo's visuals to a bare level and checks that road, runner and gate get their looks
 * and that the camera trails the runner. The fixture builds plain objects without renderers, and
 * AddDemoVisuals is called once before frames are run. Render settings are static, so they are
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include "apps/tapway/demo/DemoVisuals.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

// Runs forward at a steady speed, as the demo's runner does once it has landed.
struct Mover : Behaviour<Mover> {
    // Scaling by the frame's time gives 3 units per second whatever the frame rate.
    void Update() override { transform().Translate({0, 0, 3 * Time::deltaTime()}, true); }
};

struct DemoVisualsTest : testing::Test {
    Engine engine;
    Object* road = nullptr;
    Object* runner = nullptr;
    Object* gate = nullptr;
    void SetUp() override {
        RenderSettings::Reset();
        Screen::SetSize(540, 960);
        road = &engine.CreateObject("Road");
        for (int i = 0; i < 20; ++i) {
            Object& piece = engine.CreateObject("Piece", &road->transform());
            // Pieces stand at z = 0, 2, 4 and so on up to 38, so the gate at 20 is about halfway
            // along.
            piece.transform().SetLocalPosition({0, 0, i * 2.0f});
            piece.transform().SetLocalScale({2.0f, 0.5f, 2.0f});
        }
        runner = &engine.CreateObject("Runner");
        runner->transform().SetPosition({0, 1, 0});
        gate = &engine.CreateObject("Gate");
        gate->transform().SetPosition({0, 1, 20});
    }
    void TearDown() override { RenderSettings::Reset(); }
};

TEST_F(DemoVisualsTest, GivesEveryPartALookAndTheCameraFollowsTheRunner) {
    // Notes the first draw for this seed and then seeds again. The last check matches only if
    // neither the set-up nor the 120 frames drew a number.
    Random::InitState(3);
    const uint64_t expected = Random::NextBits();
    Random::InitState(3);
    tapway::demo::AddDemoVisuals(*road, *runner, *gate);
    for (Transform* piece : road->transform().children()) {
        auto* r = piece->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh, meshes::Box());
        EXPECT_NE(r->material, nullptr);
    }
    EXPECT_NE(runner->GetComponentInChildren<MeshRenderer>(), nullptr);
    auto* glow = gate->GetComponent<ParticleSystem>();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(RenderSettings::fog);

    runner->AddComponent<Mover>();
    for (int i = 0; i < 120; ++i) engine.Frame();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Sky);
    const Vec3 runnerAt = runner->transform().position();
    // At 3 units per second, 6 units in 120 frames means steps of about 1/60 second.
    EXPECT_NEAR(runnerAt.z, 6, 0.1f);
    const Vec3 camAt = cam->transform().position();
    EXPECT_LT(camAt.z, runnerAt.z - 3);  // behind
    EXPECT_GT(camAt.y, runnerAt.y + 2);  // above
    // A positive z lies in front of the camera. The runner must be centred sideways, but may sit
    // anywhere in the middle band of the height.
    const Vec3 seen = cam->WorldToViewportPoint(runnerAt);
    EXPECT_GT(seen.z, 0);
    EXPECT_NEAR(seen.x, 0.5f, 0.05f);
    EXPECT_GT(seen.y, 0.2f);
    EXPECT_LT(seen.y, 0.8f);
    EXPECT_GT(cam->WorldToViewportPoint(gate->transform().position()).z, 0);
    EXPECT_GT(glow->particleCount(), 0);
    EXPECT_EQ(Random::NextBits(), expected);  // looks draw nothing from the game's generator
}

}  // namespace
