/*
 * Tests particle emission, ageing and motion through the engine's fixed headless clock, so
 * expected counts follow from frames / 60 times the rate. The fixture creates an emitter with a
 * given rate and lifetime, and tests then run frames, emit by hand or step the simulation
 * directly. The last tests cover side effects: the game's random sequence must stay untouched, and
 * copies of a template must carry its component settings.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

struct ParticleSystemTest : testing::Test {
    Engine engine;  // headless clock: 1/60 s a frame
    // The default lifetime of 10 s outlasts the short runs here, so particles die only where a
    // test asks for less. A rate of 0 leaves emission to explicit Emit calls.
    ParticleSystem& Make(float rate = 10, float lifetime = 10) {
        auto& ps = engine.CreateObject("fx").AddComponent<ParticleSystem>();
        ps.rateOverTime = rate;
        ps.startLifetime = lifetime;
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhileEmissionIsOn) {
    ParticleSystem& ps = Make(10, 10);
    // 120 frames are 2 s, so a rate of 10 gives 20 particles; the tolerance of 1 allows for
    // rounding at the last frame.
    Frames(120);
    EXPECT_NEAR(ps.particleCount(), 20, 1);
    ps.SetEmission(false);
    Frames(60);
    EXPECT_NEAR(ps.particleCount(), 20, 1);  // the living ones stay
}

TEST_F(ParticleSystemTest, EmissionOffLetsTheParticlesDieOut) {
    ParticleSystem& ps = Make(30, 0.5f);
    // After 1 s at 30 per second only the last half second's particles live, about 15.
    Frames(60);
    EXPECT_GT(ps.particleCount(), 10);
    ps.SetEmission(false);
    // 31 frames are 0.517 s, just past the lifetime of the youngest particle.
    Frames(31);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.SetEmission(true);
    Frames(10);
    EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximum) {
    ParticleSystem& ps = Make(1000, 10);
    ps.maxParticles = 25;
    // Half a second at this rate would give 500 particles without the limit.
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 25);
    // Particles emitted by hand are bound by the same maximum.
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 25);
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverLife) {
    ParticleSystem& ps = Make();
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.startSize = 2;
    ps.endSize = 0;
    EXPECT_EQ(ps.ColorAt(0), Vec4(1, 0, 0, 1));
    // The argument is the share of life that has passed, and alpha is blended along with the
    // colour.
    EXPECT_EQ(ps.ColorAt(0.5f), Vec4(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(ps.ColorAt(1), Vec4(0, 0, 1, 0));
    // A quarter of the way from 2 to 0.
    EXPECT_FLOAT_EQ(ps.SizeAt(0.25f), 1.5f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ParticleSystem& ps = Make(0, 10);
        ps.simulationSpace = space;
        ps.startSpeed = 0;
        ps.gameObject().transform().SetPosition({1, 2, 3});
        ps.Emit(1);
        // No frame runs between emitting and moving, and the speed is 0, so the difference can
        // only come from how the position is stored: in world space, or relative to the emitter
        // and converted when asked for.
        ps.gameObject().transform().SetPosition({11, 2, 3});
        const Vec3 p = ps.WorldPosition(ps.particles()[0]);
        if (space == ParticleSystem::SimulationSpace::World)
            EXPECT_EQ(p, Vec3(1, 2, 3));
        else
            EXPECT_EQ(p, Vec3(11, 2, 3));
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveAlongTheirDirectionAndFall) {
    ParticleSystem& ps = Make(0, 10);
    ps.direction = {0, 0, 1};
    ps.spread = 0;
    ps.startSpeed = 2;
    ps.gravity = {0, -10, 0};
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.gameObject().transform().SetRotation(math::Yaw(90));  // forward is now +x
    ps.Emit(1);
    // Steps this system alone, without the engine clock. Half a second at speed 2 gives x = 1.
    ps.Simulate(0.5f);
    const Vec3 p = ps.particles()[0].position;
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    // The exact fall is 10 * 0.5 * 0.5 / 2 = 1.25; a bound instead of a value leaves the
    // integration step free, as one coarse step may fall further.
    EXPECT_LT(p.y, -1);
}

TEST_F(ParticleSystemTest, LeavesTheGameRandomSequenceAlone) {
    Random::InitState(7);
    const uint64_t expected = Random::NextBits();
    // Seeding again rewinds the sequence, so the number drawn at the end must be the first one
    // again, unless the particles took some in between.
    Random::InitState(7);
    ParticleSystem& ps = Make(100, 1);
    ps.shapeRadius = 1;
    Frames(30);
    // Makes sure particles were really created, or the comparison below would prove nothing.
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_EQ(Random::NextBits(), expected);
}

TEST_F(ParticleSystemTest, TemplatesCopyRenderComponentsWithTheirSettings) {
    Object& proto = engine.CreateTemplate("proto");
    auto& ps = proto.AddComponent<ParticleSystem>();
    ps.rateOverTime = 60;
    ps.emissionEnabled = false;
    auto material = Material::Make({0, 1, 0, 1});
    proto.AddComponent<MeshRenderer>(meshes::Gem(), material);
    auto& cam = proto.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 12;

    Object& copy = engine.Instantiate(proto);
    ASSERT_NE(copy.GetComponent<ParticleSystem>(), nullptr);
    EXPECT_FLOAT_EQ(copy.GetComponent<ParticleSystem>()->rateOverTime, 60);
    EXPECT_FALSE(copy.GetComponent<ParticleSystem>()->emissionEnabled);
    ASSERT_NE(copy.GetComponent<MeshRenderer>(), nullptr);
    // Equal pointers, because the same parameters return the same cached mesh.
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->mesh, meshes::Gem());
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->material, material);  // shared, as assigned
    ASSERT_NE(copy.GetComponent<Camera>(), nullptr);
    EXPECT_TRUE(copy.GetComponent<Camera>()->orthographic);
    EXPECT_FLOAT_EQ(copy.GetComponent<Camera>()->orthographicSize, 12);
    EXPECT_EQ(Camera::main(), copy.GetComponent<Camera>());  // the template itself is never a camera
}

}  // namespace
