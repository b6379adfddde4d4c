// The companion and the ground as they follow the running character.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/CameraFollowScript.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// The turn gives the companion a change of direction to follow, and when it is missed the
// character leaves the road.
LevelLayout TurnLevel() { return RoadBuilder(2.3f).Straight(5).Side(+1, 3).Straight(3).Finish(); }

TEST(Followers, TheCompanionTurnsOnlyAboutTheVerticalAxisWhereverTheCharacterIs) {
    struct Case {
        const char* name;
        float height;  // of the companion's follow point over the character
    };
    for (const Case& c :
         {Case{"character below", 0.5f}, Case{"character above", -1.5f}, Case{"character far below", 3.0f}}) {
        SCOPED_TRACE(c.name);
        GameplayWorld world(TurnLevel());
        // Character 8 brings the companion along. It is selected before Load so that the companion
        // is already active when the scene starts.
        world.store().CurrentGlobalData.SelectedCharacter = 8;
        world.Load(1, 1, 1);
        CharacterCompanionFollower& companion = *world.manager().characterFollower;
        ASSERT_TRUE(companion.gameObject().activeSelf());
        // Only the height differs between cases. The offset to the side and back stays, so the
        // flat direction to the character does not shrink to zero and can be normalised below.
        companion.targetToFollow->SetLocalPosition({-0.75f, c.height, -0.6f});
        world.StartRun();
        for (int frame = 0; frame < 40; ++frame) {
            world.Frames(1);
            const engine::Vec3 forward = companion.transform().forward();
            const engine::Vec3 up = companion.transform().up();
            // A level forward and an upright up vector together exclude both pitch and roll.
            // Checking each frame also catches a tilt that would be gone by the end.
            ASSERT_NEAR(forward.y, 0, 1e-5f) << "frame " << frame;
            ASSERT_NEAR(up.y, 1, 1e-5f) << "frame " << frame;
        }
        // Without a real height difference the companion would stay upright by itself and the
        // checks above would prove nothing.
        ASSERT_GT(std::abs(companion.transform().position().y - world.position().y), 0.4f);
        // It faces the character across the ground.
        engine::Vec3 towards = world.position() - companion.transform().position();
        towards.y = 0;
        EXPECT_GT(glm::dot(glm::normalize(towards), companion.transform().forward()), 0.99f);
    }
}

TEST(Followers, TheGroundFollowsTheCharacterAcrossButKeepsItsHeight) {
    GameplayWorld world(TurnLevel());
    world.Load(1, 1, 1);
    TileableGroundScript* ground = world.engine().FindObjectOfType<TileableGroundScript>();
    ASSERT_NE(ground, nullptr);
    const float height = ground->transform().position().y;
    world.StartRun();
    // The missed turn sends the character off the road and down.
    float lowest = 10;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Checked on each call of the condition, with exact equality, so the ground may not
            // lag behind by even a frame.
            const engine::Vec3 g = ground->transform().position(), p = world.position();
            EXPECT_EQ(g.y, height);
            EXPECT_EQ(g.x, p.x);
            EXPECT_EQ(g.z, p.z);
            lowest = std::min(lowest, p.y);
            return world.player().lostRuns() == 1;
        },
        10));
    // Shows that the character really fell, so the ground's height was checked while the
    // character's own was changing.
    EXPECT_LT(lowest, 0.0f);
}

}  // namespace
}  // namespace tapway::scenario
