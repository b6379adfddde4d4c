// Every level of the game's catalogue, autoplayed headless: one test per chapter, so CTest can run the
// chapters in parallel processes. A sanitizer build is some twenty times slower, so there one chapter per
// world runs (the first, a middle and the last) unless TAPWAY_ALL_CHAPTERS=1; the Release build runs all.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

class CatalogueChapter : public ::testing::TestWithParam<int> {};

TEST_P(CatalogueChapter, AutoplayCompletesEveryLevel) {
    const int world = GetParam() / 10, chapter = GetParam() % 10;
    const bool sampled =
        (world == 0 && chapter == 0) || (world == 1 && chapter == 4) || (world == 2 && chapter == 9);
    if (PlaysOnlySampledChapters() && !sampled) GTEST_SKIP() << kSampledChaptersOnly;
    GameplayWorld game(nullptr);
    const std::string asset = ChapterCatalogueAssetPath(world, ChapterAssetName(chapter)) + ".json";
    ASSERT_TRUE(engine::Resources::Exists(asset)) << asset << " is missing: build the tapway_levels target";
    game.Load(world + 1, chapter + 1, 1, /*autoplay=*/true);
    ASSERT_EQ(game.manager().levels().size(), 24u);
    const long long currency = game.store().CurrentGlobalData.CurrencyPoints;
    ASSERT_TRUE(game.RunUntil([&] { return game.engine().quitRequested(); }, 24 * 120));
    const Autoplayer::Report& report = game.engine().FindObjectOfType<Autoplayer>()->report();
    EXPECT_TRUE(report.finished);
    ASSERT_EQ(report.completed.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(report.completed[size_t(i)].world, world);
        EXPECT_EQ(report.completed[size_t(i)].chapter, chapter);
        EXPECT_EQ(report.completed[size_t(i)].level, i);
    }
    for (const auto& f : report.failed)
        ADD_FAILURE() << "lost a run of world " << f.world + 1 << " chapter " << f.chapter + 1 << " level "
                      << f.level + 1;
    EXPECT_EQ(report.diamonds, game.store().CurrentGlobalData.CurrencyPoints - currency)
        << "the report agrees with the save";
    const bool lastOfGame = world == 2 && chapter == 9;
    EXPECT_EQ(game.store().CurrentGameplayChapter, lastOfGame ? 9 : chapter == 9 ? 0 : chapter + 1);
}

INSTANTIATE_TEST_SUITE_P(AllChapters, CatalogueChapter, ::testing::Range(0, 30), [](const auto& test) {
    return "World" + std::to_string(test.param / 10 + 1) + "Chapter" + std::to_string(test.param % 10 + 1);
});

}  // namespace
}  // namespace tapway::scenario
