#include <gtest/gtest.h>

#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

LevelLayout MixedLevel(float speed) {
    return RoadBuilder(speed)
        .Straight(5)
        .Gap()
        .Straight(2)
        .Narrow()
        .Straight(2)
        .Side(+1, 3)
        .Straight(2)
        .SideWith(-1, [](RoadBuilder& b) { b.Straight(2).Gap().Straight(2); })
        .Straight(3)
        .Finish();
}

TEST(GameplayScene, AutoplayFinishesAHandBuiltChapter) {
    GameplayWorld world(MixedLevel(3.6f));
    world.Load(1, 1, 1, /*autoplay=*/true);
    ASSERT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); }, 24 * 40));
    Autoplayer* autoplayer = world.engine().FindObjectOfType<Autoplayer>();
    ASSERT_NE(autoplayer, nullptr);
    EXPECT_TRUE(autoplayer->report().finished);
    EXPECT_EQ(autoplayer->report().completed.size(), 24u);
    EXPECT_EQ(autoplayer->report().failed.size(), 0u);
}

}  // namespace
}  // namespace tapway::scenario
