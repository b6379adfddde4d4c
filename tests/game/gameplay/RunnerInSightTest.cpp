// What keeps the runner in sight: scenery on the line of sight fades and comes back once clear, and the
// floating arrow rises just enough to stand clear of the runner as the camera sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/content/looks/ArrowBeacon.h"
#include "game/content/looks/SceneryFade.h"

namespace tapway::looks {
namespace {

using engine::Vec3;

// The gameplay camera's place behind and above a runner standing at the origin.
const Vec3 kEye{0, 7.0f, -4.4f};
const Vec3 kPivot{0, 0.8f, 0};

struct SightCase {
    const char* name;
    FadingScenery::Extent piece;
    bool hides;
};

TEST(SceneryFade, PiecesOnTheLineOfSightAndOnlyThoseHideTheRunner) {
    const SightCase cases[] = {
        {"a tree between the camera and the runner", {{0, 0.3f, -1.4f}, 2.5f, 0.7f}, true},
        {"a tree just beside that line", {{0.9f, 0.3f, -1.4f}, 2.5f, 0.7f}, true},
        {"a tree beside the road", {{3, 0.3f, -1.4f}, 2.5f, 0.7f}, false},
        {"a tree beyond the runner", {{0, 0.3f, 2.5f}, 2.5f, 0.7f}, false},
        {"a low bush near the camera, under the line of sight", {{0, 0.3f, -3.5f}, 0.6f, 0.5f}, false},
        {"a tall spire near the camera", {{0, 0.3f, -3.5f}, 6.0f, 0.3f}, true},
    };
    const SceneryFader fader;
    for (const SightCase& c : cases) {
        const float clear =
            SceneryFader::Clearance(kEye, kPivot - Vec3(0, fader.runnerBelow, 0),
                                    kPivot + Vec3(0, fader.runnerAbove, 0), fader.runnerRadius, c.piece);
        EXPECT_EQ(clear <= 0, c.hides) << c.name << ": clear by " << clear;
        const float opacity = fader.OpacityFor(kEye, kPivot, c.piece);
        if (c.hides)
            EXPECT_FLOAT_EQ(opacity, fader.fadedOpacity) << c.name;
        else
            EXPECT_GT(opacity, fader.fadedOpacity) << c.name;
    }
}

TEST(SceneryFade, AFadedPieceBlendsWithItsOwnMaterialAndGetsTheSharedOneBack) {
    engine::Engine engine;
    engine::Object& eye = engine.CreateObject("Camera");
    eye.transform().SetPosition(kEye);
    engine::Object& runner = engine.CreateObject("Runner");
    runner.transform().SetPosition(kPivot);
    eye.AddComponent<SceneryFader>().runner = &runner.transform();
    const auto shared = engine::Material::Make({1, 1, 1, 1});
    engine::Object& tree = engine.CreateObject("Tree");
    tree.transform().SetPosition({0, 0.3f + 1.25f, -1.4f});
    tree.transform().SetLocalScale({1.4f, 2.5f, 1.4f});
    auto& renderer = tree.AddComponent<engine::MeshRenderer>(engine::meshes::Box(), shared);
    auto& piece = tree.AddComponent<FadingScenery>();
    engine::Object& other = engine.Instantiate(tree, nullptr);
    other.transform().SetPosition({4, 1.55f, -1.4f});

    engine.Frame();
    EXPECT_FLOAT_EQ(piece.opacity(), SceneryFader{}.fadedOpacity);
    ASSERT_NE(renderer.material, shared);
    EXPECT_TRUE(renderer.material->transparent());
    EXPECT_FLOAT_EQ(shared->color.a, 1) << "the shared material stays as it was for every other piece";
    EXPECT_EQ(other.GetComponent<engine::MeshRenderer>()->material, shared) << "the piece aside stays opaque";

    runner.transform().SetPosition({-4, 0.8f, 0});  // the runner moved on: the line of sight is clear
    eye.transform().SetPosition({-4, 7.0f, -4.4f});
    engine.Frame();
    EXPECT_FLOAT_EQ(piece.opacity(), 1);
    EXPECT_EQ(renderer.material, shared);
}

TEST(ArrowBeacon, RisesOnlyAsFarAsItTakesToClearTheRunner) {
    engine::Engine engine;
    auto& beacon = engine.CreateObject("Beacon").AddComponent<ArrowBeacon>();
    // Well ahead of the runner it stays where it is.
    EXPECT_FLOAT_EQ(beacon.LiftClearOfRunner(kPivot + Vec3(0, 1.5f, 4), kEye, kPivot), 0);
    // Over the runner at a tap it rises, and once risen the two are apart as the camera sees them.
    const Vec3 over = kPivot + Vec3(0, 1.3f, 0);
    const float lift = beacon.LiftClearOfRunner(over, kEye, kPivot);
    EXPECT_GT(lift, 0.2f);
    EXPECT_LT(lift, 1.5f) << "no higher than it needs";
    const Vec3 toBeacon = glm::normalize(over + Vec3(0, lift, 0) - kEye);
    const Vec3 toBody = kPivot + Vec3(0, beacon.runnerCentre, 0) - kEye;
    const float apart = std::acos(glm::dot(toBeacon, glm::normalize(toBody)));
    const float needed = std::asin(beacon.runnerRadius / glm::length(toBody)) +
                         std::asin(beacon.clearRadius / glm::length(over + Vec3(0, lift, 0) - kEye));
    EXPECT_GE(apart, needed - 1e-3f);
    EXPECT_LT(apart, needed + 0.01f);
}

}  // namespace
}  // namespace tapway::looks
