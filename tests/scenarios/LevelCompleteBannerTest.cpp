// The level-complete banner over catalogue levels autoplayed, upright on a phone and in a landscape
// window: while it shows, the next level's first arrow (the mark on the road and the arrow floating over
// it), projected through the gameplay camera, is never under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/content/looks/ArrowBeacon.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

struct BannerCase {
    const char* view;
    int width, height;
    int world, chapter;
};

// Every chapter, upright and in landscape; a sanitizer build plays a sample (with chapters whose first
// arrows came low on a landscape screen).
std::vector<BannerCase> AllCases() {
    std::vector<BannerCase> out;
    for (int world = 1; world <= 3; ++world)
        for (int chapter = 1; chapter <= 10; ++chapter) {
            out.push_back({"Portrait", 540, 960, world, chapter});
            out.push_back({"Landscape", 1280, 720, world, chapter});
        }
    return out;
}

bool Sampled(const BannerCase& c) {
    return (c.world == 1 && c.chapter == 1) || (c.world == 2 && c.chapter == 5) ||
           (c.world == 2 && c.chapter == 10) || (c.world == 3 && c.chapter == 2) ||
           (c.world == 3 && c.chapter == 10);
}

// Screen pixels of a point that the camera sees in front of it.
bool OnScreen(engine::Camera& camera, const engine::Vec3& world, engine::Vec2& at) {
    const engine::Vec3 p = camera.WorldToScreenPoint(world);
    at = {p.x, p.y};
    return p.z > 0;
}

// Whether any part of a mark of `radius` around `centre` falls inside `rect` (screen pixels).
bool Covers(engine::Camera& camera, const engine::ui::Rect& rect, const engine::Vec3& centre, float radius) {
    const engine::Vec3 offsets[] = {{0, 0, 0},       {radius, 0, 0}, {-radius, 0, 0}, {0, 0, radius},
                                    {0, 0, -radius}, {0, radius, 0}, {0, -radius, 0}};
    for (const engine::Vec3& o : offsets) {
        engine::Vec2 at;
        if (OnScreen(camera, centre + o, at) && at.x > rect.min.x && at.x < rect.max.x && at.y > rect.min.y &&
            at.y < rect.max.y)
            return true;
    }
    return false;
}

class LevelCompleteBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(LevelCompleteBanner, NeverLiesOverTheNextLevelsFirstArrow) {
    const BannerCase c = GetParam();
    if (PlaysOnlySampledChapters() && !Sampled(c)) GTEST_SKIP() << kSampledChaptersOnly;
    ScreensWorld game(nullptr);
    engine::Screen::SetSize(c.width, c.height);
    game.Load(c.world, c.chapter, 1, /*autoplay=*/true);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    OnLevelCompleteInfo& info = *game.manager().onLevelCompleteInfoUI;
    engine::Object& banner = *info.totalObjsToActivate[0];
    int shownFrames = 0, banners = 0, covered = 0;
    bool wasShown = false;
    std::string firstCovered;
    const bool done = game.RunUntil(
        [&] {
            const bool shown = banner.activeInHierarchy();
            if (shown && !wasShown) ++banners;
            wasShown = shown;
            if (!shown) return banners >= 5;
            ++shownFrames;
            const engine::ui::Rect rect = engine::ui::RectOf(banner).ScreenRect();
            PlayerController& player = game.player();
            if (player.waypointObjects->empty() || !player.waypointObjects->front()) return false;
            // The finished level hands over its successor's waypoints: the first is the next arrow.
            const engine::Vec3 mark = player.waypointObjects->front()->position();
            bool under = Covers(*camera, rect, mark, 0.45f);
            if (looks::ArrowBeacon* beacon = looks::ArrowBeacon::Current();
                beacon && beacon->visual && beacon->visual->activeInHierarchy())
                under = under || Covers(*camera, rect, beacon->visual->transform().position(), 0.6f);
            if (under && covered++ == 0)
                firstCovered = "banner " + std::to_string(banners) + " of level " +
                               std::to_string(game.store().CurrentGameplayLevelLocalIndex);
            return false;
        },
        180);
    ASSERT_TRUE(done) << "five levels were not completed";
    EXPECT_GT(shownFrames, 30);
    EXPECT_EQ(covered, 0) << c.view << ": the next arrow under the banner in " << covered << " of "
                          << shownFrames << " frames, first at " << firstCovered;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelCompleteBanner, ::testing::ValuesIn(AllCases()),
                         [](const auto& test) {
                             return std::string(test.param.view) + "World" +
                                    std::to_string(test.param.world) + "Chapter" +
                                    std::to_string(test.param.chapter);
                         });

}  // namespace
}  // namespace tapway::scenario
