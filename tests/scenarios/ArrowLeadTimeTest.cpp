// Every waypoint of the catalogue is in the picture, and not under the heads-up bar, long enough before its
// tap for a person to see it coming: projected through the gameplay camera, upright on a phone and in a
// landscape window, over whole chapters autoplayed. The runner stays in the picture all the while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

constexpr double kSeenBeforeTap = 1.2;  // seconds

struct View {
    const char* name;
    int width, height;
};
constexpr View kViews[] = {{"portrait 540x960", 540, 960}, {"landscape 1280x720", 1280, 720}};

struct ViewFigures {
    double shortestLead = 1e9;  // seconds a waypoint was in the picture before its tap, at the least
    std::string shortestWhere;
    int taps = 0, late = 0;       // taps, and of those seen for less than kSeenBeforeTap
    float worstRunnerMargin = 1;  // the runner's least distance from a picture edge, viewport units
};

bool InPicture(const engine::Vec3& v) { return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; }

// The heads-up bar's box in viewport units (origin bottom-left) as the screens lay it out for `view`: a
// waypoint under it is not in sight.
engine::ui::Rect BarIn(GameplayWorld& game, const View& view) {
    LevelProgressStatsUIScript* bar = game.manager().levelProgressStatsScript.get();
    if (!bar || !bar->barSlot) return {};
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::SetSize(view.width, view.height);
    engine::ui::ApplyLayout(engine::ui::Canvas::RootOf(bar->gameObject())->gameObject());
    const engine::ui::Rect px = bar->barSlot->ScreenRect();
    engine::Screen::SetSize(width, height);
    engine::ui::ApplyLayout(engine::ui::Canvas::RootOf(bar->gameObject())->gameObject());
    const float w = float(view.width), h = float(view.height);
    return {{px.min.x / w, 1 - px.max.y / h}, {px.max.x / w, 1 - px.min.y / h}};
}

class ArrowLeadTime : public ::testing::TestWithParam<int> {};

TEST_P(ArrowLeadTime, EveryWaypointIsInThePictureBeforeItsTap) {
    const int world = GetParam() / 10 + 1, chapter = GetParam() % 10 + 1;
    const bool sampled =
        (world == 1 && chapter == 1) || (world == 2 && chapter == 5) || (world == 3 && chapter == 10);
    if (PlaysOnlySampledChapters() && !sampled) GTEST_SKIP() << kSampledChaptersOnly;
    GameplayWorld game(nullptr);
    game.Load(world, chapter, 1, /*autoplay=*/true);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ViewFigures figures[2];
    const engine::ui::Rect bars[2] = {BarIn(game, kViews[0]), BarIn(game, kViews[1])};
    ASSERT_FALSE(bars[0].empty()) << "the gameplay screens bring the heads-up bar";
    // Per view: since when each waypoint has been in the picture without a break.
    std::map<const engine::Transform*, double> seenSince[2];
    const engine::Transform* current = nullptr;
    auto where = [&] {
        return "level " + std::to_string(game.store().CurrentGameplayLevelLocalIndex + 1) + " at " +
               std::to_string(game.position().x) + ", " + std::to_string(game.position().z);
    };
    const bool done = game.RunUntil(
        [&] {
            const double now = engine::Time::time();
            PlayerController& p = game.player();
            const engine::Transform* front =
                p.waypointObjects->empty() ? nullptr : p.waypointObjects->front().get();
            const bool running =
                !p.NoPlayerFunctionality && game.manager().m_CameraFollowScript->FollowTarget;
            for (int v = 0; v < 2; ++v) {
                camera->SetPixelSize(kViews[v].width, kViews[v].height);
                ViewFigures& f = figures[v];
                // The waypoint tapped since the last frame: how long it had been in view.
                if (current && current != front && running) {
                    const auto it = seenSince[v].find(current);
                    const double lead = it == seenSince[v].end() ? 0 : now - it->second;
                    ++f.taps;
                    if (lead < kSeenBeforeTap) ++f.late;
                    if (lead < f.shortestLead) f.shortestLead = lead, f.shortestWhere = where();
                }
                for (const auto& w : *p.waypointObjects) {
                    if (!w) continue;
                    const engine::Vec3 at = camera->WorldToViewportPoint(w->position());
                    if (!InPicture(at) || bars[v].Contains({at.x, at.y}))
                        seenSince[v].erase(w.get());
                    else
                        seenSince[v].emplace(w.get(), now);
                }
                if (running)
                    for (float up : {-0.5f, 0.5f}) {
                        const engine::Vec3 r =
                            camera->WorldToViewportPoint(game.position() + engine::Vec3(0, up, 0));
                        EXPECT_GT(r.z, 0) << "the runner behind the camera";
                        f.worstRunnerMargin = std::min({f.worstRunnerMargin, r.x, 1 - r.x, r.y, 1 - r.y});
                    }
            }
            current = front;
            return game.engine().quitRequested();
        },
        24 * 120);
    ASSERT_TRUE(done) << "the chapter was not played through";
    EXPECT_EQ(game.player().lostRuns(), 0);
    for (int v = 0; v < 2; ++v) {
        const ViewFigures& f = figures[v];
        std::printf(
            "world %d chapter %d, %s: %d taps, the shortest seen %.2f s before its tap (%s), %d under "
            "%.1f s; runner at least %.2f from an edge\n",
            world, chapter, kViews[v].name, f.taps, f.shortestLead, f.shortestWhere.c_str(), f.late,
            kSeenBeforeTap, double(f.worstRunnerMargin));
        EXPECT_GT(f.taps, 24) << kViews[v].name;
        EXPECT_EQ(f.late, 0) << kViews[v].name << ": the shortest " << f.shortestLead << " s, "
                             << f.shortestWhere;
        EXPECT_GT(f.worstRunnerMargin, 0.05f) << kViews[v].name << ": the runner near the picture's edge";
    }
}

INSTANTIATE_TEST_SUITE_P(AllChapters, ArrowLeadTime, ::testing::Range(0, 30), [](const auto& test) {
    return "World" + std::to_string(test.param / 10 + 1) + "Chapter" + std::to_string(test.param % 10 + 1);
});

}  // namespace
}  // namespace tapway::scenario
