// The menu's small rules on their own: the world progress bar, the previous/next buttons of a pager and
// the swing of the page arrows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/menu/PageIndicators.h"
#include "game/menu/SelectLevelPageScript.h"

namespace tapway {
namespace {

constexpr int kWorldLevels = 240;

struct ProgressCase {
    const char* name;
    int unlocked;
    std::vector<int32_t> stars;  // of the first levels, the rest 0
    float expected;
};

TEST(WorldProgress, HalfUnlockedLevelsHalfWeightedStars) {
    const ProgressCase cases[] = {
        {"fresh world", 1, {}, 1.0f / 480},
        {"24 unlocked, 23 at three stars", 24, std::vector<int32_t>(23, 3), (24 * 0.5f + 23 * 0.5f) / 240},
        {"two stars weigh 0.66, one 0.33", 3, {2, 1, 0}, (3 * 0.5f + (0.66f + 0.33f) * 0.5f) / 240},
        {"stored stars beyond three count nothing", 1, {5}, 0.5f / 240},
        {"everything unlocked at three stars", 240, std::vector<int32_t>(240, 3), 1.0f},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // World 2 of three, so the walk starts in the middle of the record's arrays.
        std::vector<int32_t> locks(720, 0), stars(720, 0);
        for (int i = 0; i < c.unlocked; ++i) locks[size_t(kWorldLevels + i)] = 1;
        for (size_t i = 0; i < c.stars.size(); ++i) stars[size_t(kWorldLevels) + i] = c.stars[i];
        EXPECT_NEAR(SelectLevelPageScript::WorldProgress(locks, stars, kWorldLevels, kWorldLevels),
                    c.expected, 1e-6f);
    }
}

TEST(WorldProgress, StopsAtTheEndOfTheRecord) {
    const std::vector<int32_t> locks(250, 1), stars(250, 3);
    // Only ten levels of the third world exist: ten unlocked, ten three-starred, out of 240.
    EXPECT_NEAR(SelectLevelPageScript::WorldProgress(locks, stars, 240, 240), 10.0f / 240, 1e-6f);
}

TEST(ToggleNavigationButtons, PreviousAndNextOnlyWhereThereIsAPage) {
    const struct {
        int page, pages;
        bool previous, next;
    } cases[] = {{0, 1, false, false},
                 {0, 3, false, true},
                 {1, 3, true, true},
                 {2, 3, true, false},
                 {19, 20, true, false}};
    for (const auto& c : cases) {
        const std::array<bool, 2> toggles = ToggleNavigationButtons::TogglesFor(c.page, c.pages);
        EXPECT_EQ(toggles[0], c.previous) << "page " << c.page << " of " << c.pages;
        EXPECT_EQ(toggles[1], c.next) << "page " << c.page << " of " << c.pages;
    }
}

TEST(PageArrows, SwingTwentyUnitsInAndBackEveryTwoSeconds) {
    const std::array<std::array<float, 2>, 7> table{
        {{0, 0}, {0.5f, 10}, {1, 20}, {1.5f, 10}, {2, 0}, {2.25f, 5}, {61, 20}}};
    for (const auto& [t, swing] : table) EXPECT_NEAR(paging::ArrowSwing(t), swing, 1e-4f) << "t = " << t;
}

}  // namespace
}  // namespace tapway
