// The generator component in a headless scene: a road before the first frame, and each new road from zero.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/tools/LevelPathGenerator.h"

namespace tapway {
namespace {

TEST(LevelPathGeneratorComponent, GeneratesOnStartAndEachTimeFromZero) {
    engine::Engine engine;
    engine::Object& object = engine.CreateObject("LevelPathGenerator");
    auto& generator = object.AddComponent<LevelPathGenerator>();
    std::vector<LevelLayout> built;
    generator.builder = [&](const LevelLayout& layout) { built.push_back(layout); };
    generator.roadLength = 40;
    generator.chanceToTurnOnX = 60;
    generator.chanceToLeaveSpaceOrTightPlace = 60;
    generator.ambientVisualFrom = AmbientVisual::World_03;

    engine::Random::InitState(11);
    engine.Frame();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].style, 2);
    EXPECT_EQ(built[0].playerSpeedInThisLevel, 2.3f);
    EXPECT_FALSE(built[0].waypoints.empty());
    EXPECT_EQ(generator.TotalJewels(), int(built[0].jewels.size()));
    engine.Frame();
    EXPECT_EQ(built.size(), 1u) << "one road on start only";

    // A second road carries nothing over from the first: it equals a road made fresh from the same draws.
    engine::Random::InitState(12);
    generator.GenerateLevel();
    engine::Random::InitState(12);
    const LevelLayout fresh = GenerateLevelLayout(generator.Settings());
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1].pieces.size(), fresh.pieces.size());
    EXPECT_EQ(built[1].jewels, fresh.jewels);
    EXPECT_EQ(built[1].decorations, fresh.decorations);
    EXPECT_EQ(built[1].finish, fresh.finish);
    ASSERT_EQ(built[1].waypoints.size(), fresh.waypoints.size());
    for (size_t i = 0; i < fresh.waypoints.size(); ++i)
        EXPECT_EQ(built[1].waypoints[i].position, fresh.waypoints[i].position);
    EXPECT_EQ(generator.TotalJewels(), int(fresh.jewels.size()));

    generator.roadLength = 3;
    generator.GenerateLevel();
    EXPECT_TRUE(generator.CurrentLayout().waypoints.empty());
    EXPECT_EQ(generator.TotalJewels(), 0);
}

}  // namespace
}  // namespace tapway
