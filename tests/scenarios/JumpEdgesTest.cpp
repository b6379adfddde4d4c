// Catalogue chapters autoplayed with every jump tapped at the very first or the very last moment the jump
// rule accepts it: each accepted jump must land, so the chapter is finished without a lost run. A sanitizer
// build plays the first and the last chapter of each world unless TAPWAY_ALL_CHAPTERS=1.
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

using Timing = Autoplayer::JumpTiming;

struct Case {
    int world, chapter;  // 1-based
    Timing timing;
};

class JumpEdges : public ::testing::TestWithParam<Case> {};

TEST_P(JumpEdges, EveryAcceptedJumpLands) {
    const Case c = GetParam();
    if (PlaysOnlySampledChapters() && c.chapter != 1 && c.chapter != 10) GTEST_SKIP() << kSampledChaptersOnly;
    GameplayWorld game(nullptr);
    game.Load(c.world, c.chapter, 1, /*autoplay=*/true);
    Autoplayer* autoplayer = game.engine().FindObjectOfType<Autoplayer>();
    ASSERT_NE(autoplayer, nullptr);
    autoplayer->jumpTiming = c.timing;
    int jumps = 0;
    bool wasJumping = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (PlayerController* p = PlayerController::Instance()) {
                if (p->isJumping() && !wasJumping) ++jumps;
                wasJumping = p->isJumping();
            }
            return game.engine().quitRequested();
        },
        24 * 120));
    const Autoplayer::Report& report = autoplayer->report();
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(report.completed.size(), 24u);
    for (const auto& f : report.failed)
        ADD_FAILURE() << "lost a run of world " << f.world + 1 << " chapter " << f.chapter + 1 << " level "
                      << f.level + 1;
    EXPECT_GT(jumps, 0) << "the chapter should have gaps";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (int world = 1; world <= 3; ++world)
        for (int chapter = 1; chapter <= 10; ++chapter)
            for (Timing t : {Timing::Earliest, Timing::Latest}) cases.push_back({world, chapter, t});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, JumpEdges, ::testing::ValuesIn(AllCases()), [](const auto& test) {
    return "World" + std::to_string(test.param.world) + "Chapter" + std::to_string(test.param.chapter) +
           (test.param.timing == Timing::Earliest ? "Earliest" : "Latest");
});

}  // namespace
}  // namespace tapway::scenario
