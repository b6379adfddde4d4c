// Colours that must read at phone size: every arrow against every world's road pieces, by the usual
// relative-luminance contrast ratio (3:1 is the floor for large marks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/RenderSettings.h"
#include "game/content/looks/LookComponents.h"
#include "game/content/world/Looks.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::looks {
namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const engine::Vec4& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(const engine::Vec4& a, const engine::Vec4& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(LooksContrast, TheMeasureMatchesKnownPairs) {
    EXPECT_NEAR(Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-6);
    EXPECT_NEAR(Contrast({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0, 1e-6);
}

TEST(LooksContrast, ArrowsStandOutOnEveryRoad) {
    struct Mark {
        const char* name;
        engine::Vec4 colour;
    };
    const Mark marks[] = {{"waiting arrow", kArrowInk},
                          {"current arrow", kArrowCurrentInk},
                          {"floating arrow's rim", kArrowBeaconRim}};
    for (int world = 0; world < 3; ++world) {
        const Palette& p = WorldPalette(world);
        for (const Mark& m : marks)
            for (const engine::Vec4& piece : {p.road, p.narrow, p.start}) {
                SCOPED_TRACE(std::string(m.name) + " in world " + std::to_string(world + 1));
                EXPECT_GE(Contrast(m.colour, piece), 3.0);
            }
        // The face against its own rim.
        EXPECT_GE(Contrast(kArrowBeaconFace, kArrowBeaconRim), 7.0);
    }
}

// The background is the fog colour (the camera's clear colour) at the top, deepening below the road; the
// road's darker sides outline it against that background in every world.
TEST(LooksContrast, RoadSidesOutlineTheRoadAgainstTheSky) {
    for (int world = 0; world < 3; ++world) {
        SCOPED_TRACE("world " + std::to_string(world + 1));
        const Palette& p = WorldPalette(world);
        const SkyGradient sky = SkyFromFog(p.fog);
        EXPECT_EQ(sky.top, p.fog);
        EXPECT_LT(Luminance(sky.bottom), Luminance(p.fog));
        EXPECT_GT(Contrast(sky.bottom, p.fog), 1.2) << "a gradient one can see";
        const double sides = std::min(Contrast(p.roadEdge, p.fog), Contrast(p.roadEdge, sky.bottom));
        const double top = std::min(Contrast(p.road, p.fog), Contrast(p.road, sky.bottom));
        EXPECT_GE(std::max(sides, top), 2.0);
        EXPECT_GE(Contrast(p.road, p.roadEdge), 1.8) << "sides that read as sides";
    }
}

// The runner's shadow lies on the road under it, shrinks while it is in the air and goes once it falls.
TEST(LooksContrast, RunnerShadowStaysOnTheRoadUnderTheRunner) {
    scenario::GameplayWorld world(scenario::RoadBuilder(2.3f).Straight(4).Gap().Straight(4).Finish());
    world.Load(1, 1, 1);
    world.StartRun();
    BlobShadow* shadow = world.engine().FindObjectOfType<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    PlayerController& player = world.player();
    float smallest = 1;
    bool jumped = false;
    const engine::Vec3 jumpAt = player.waypointObjects->front()->position();
    for (int f = 0; f < 400 && player.lostRuns() == 0; ++f) {
        if (!jumped && world.position().z >= jumpAt.z) {
            player.RequestNextMove(false);
            jumped = true;
        }
        world.Frames(1);
        const engine::Vec3 at = shadow->transform().position();
        EXPECT_NEAR(at.x, world.position().x, 1e-4f);
        EXPECT_NEAR(at.z, world.position().z, 1e-4f);
        EXPECT_NEAR(at.y, road::kTop, 0.05f);
        smallest = std::min(smallest, shadow->transform().localScale().x);
    }
    EXPECT_TRUE(jumped);
    EXPECT_LT(smallest, 0.8f) << "the shadow should shrink with the jump";
    // Off the road's end the runner falls; its shadow does not follow it down.
    ASSERT_TRUE(world.RunUntil([&] { return world.position().y < road::kStandingPivot - 0.3f; }, 10));
    world.Frames(1);
    EXPECT_FALSE(shadow->blob->gameObject().activeSelf());
}

}  // namespace
}  // namespace tapway::looks
