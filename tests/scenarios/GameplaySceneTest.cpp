/*
 * Plays hand-built chapters with the autoplayer at the controls and checks its report against the
 * saved progress. One test stays inside a single chapter, the other crosses from the end of world
 * 1 into world 2. Both step frames until the engine has a quit request, then look up the
 * Autoplayer object and read its report, so that object must outlive the request.
 */
#include <gtest/gtest.h>

#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/WaypointScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// Mixes gaps and a narrow piece with runs to both sides. The right run adds 3 * 1.25 = 3.75 to x;
// the left one, two pieces, a gap and two pieces, takes off 5 * 1.25 = 6.25, so the road ends at x
// = -2.5.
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
    // The balance before any level is paid, subtracted below to leave what this run earned.
    const long long currency = world.store().CurrentGlobalData.CurrencyPoints;
    ASSERT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); }, 24 * 40));
    Autoplayer* autoplayer = world.engine().FindObjectOfType<Autoplayer>();
    ASSERT_NE(autoplayer, nullptr);
    EXPECT_TRUE(autoplayer->report().finished);
    EXPECT_EQ(autoplayer->report().completed.size(), 24u);
    EXPECT_EQ(autoplayer->report().failed.size(), 0u);
    // The last level is paid after it is recorded; the report must still count it.
    EXPECT_GT(autoplayer->report().diamonds, 0);
    EXPECT_EQ(autoplayer->report().diamonds, world.store().CurrentGlobalData.CurrencyPoints - currency);
}

TEST(GameplayScene, AutoplayGoesThroughThePortalIntoTheNextChapterAndReports) {
    TempDataDir out;
    const std::string reportPath = out.path() + "/r.json";
    GameplayWorld world(RoadBuilder(3.0f).Straight(6).Side(+1, 1).Straight(1).Finish());
    GameplayLaunch launch;
    // Launch positions count from 1, the report and the store from 0: level 24 here is level 23 in
    // the report.
    launch.world = 1, launch.chapter = 10, launch.level = 24;
    launch.autoplay = true, launch.chapters = 2, launch.report = reportPath;
    // World 1 all open, so the menu the world portal leads to opens world 2 by the unlock rule.
    for (int i = 0; i < 240; ++i) world.store().CurrentGlobalData.LevelsLockState[size_t(i)] = 1;
    StartGameplay(world.engine(), launch);
    ASSERT_TRUE(world.RunUntil([&] { return world.engine().quitRequested(); }, 25 * 30));
    const Autoplayer::Report& report = world.engine().FindObjectOfType<Autoplayer>()->report();
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(report.chaptersCompleted, 2);
    ASSERT_EQ(report.completed.size(), 25u);
    // World 1's last level, through the world portal and the menu, then all of world 2's first chapter.
    EXPECT_EQ(report.completed[0].world, 0);
    EXPECT_EQ(report.completed[0].level, 23);
    EXPECT_EQ(report.completed[1].world, 1);
    EXPECT_EQ(report.completed[1].chapter, 0);
    EXPECT_EQ(world.store().CurrentGameplayChapter, 1)
        << world.store().CurrentGameplayWorld << " " << world.store().CurrentGameplayLevelLocalIndex
        << " last " << report.completed.back().world << report.completed.back().chapter
        << report.completed.back().level;
    EXPECT_EQ(world.store().ReturnLevelLockState(GlobalLevelIndex(1, 1, 0)), 1);
    EXPECT_GT(report.diamonds, 0);
    const auto text = engine::files::ReadUserFile(reportPath, 1 << 20);
    ASSERT_TRUE(text) << text.error;
    // The match includes the space after the colon, so the report's formatting matters here.
    EXPECT_NE(text.data.find("\"levelsCompleted\": 25"), std::string::npos);
}

}  // namespace
}  // namespace tapway::scenario
