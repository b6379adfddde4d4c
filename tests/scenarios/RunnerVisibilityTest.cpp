// Nothing in the world hides the runner from the player: catalogue levels autoplayed and drawn off screen
// by the real renderer through the game's camera, each sampled frame drawn twice more, with and without the
// runner; the pixels that differ are the runner's visible ones. No frame may show less than 70 % of the
// level's median, the moments of the taps (the floating arrow right over the runner) and the corners (the
// scenery beside the last stretch) included.
//
// TAPWAY_VISIBILITY_LEVELS=w:c:l,... plays those levels instead of the sample, TAPWAY_VISIBILITY_EVERY=N
// samples every Nth frame, TAPWAY_VISIBILITY_FULL=1 draws at the full window sizes and
// TAPWAY_VISIBILITY_KEEP=DIR keeps each sampled picture there, its name ending in its count; the bench script
// bench/runner_visibility.sh sweeps with them and prints the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSetup.h"
#include "game/gameplay/CameraFollowScript.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

constexpr double kLeastShareOfMedian = 0.7;

struct View {
    const char* name;
    int width, height;  // at full size; the sample draws at half, which the camera frames alike
};
constexpr View kViews[] = {{"portrait 540x960", 540, 960}, {"landscape 1280x720", 1280, 720}};

struct LevelAt {
    int world, chapter, level;
};
// One level of each world with turns next to scenery.
const std::vector<LevelAt> kSample = {{1, 1, 2}, {2, 5, 3}, {3, 10, 5}};

std::vector<LevelAt> LevelsToPlay() {
    const char* list = std::getenv("TAPWAY_VISIBILITY_LEVELS");
    if (!list || !*list) return kSample;
    std::vector<LevelAt> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        LevelAt at{};
        if (std::sscanf(item.c_str(), "%d:%d:%d", &at.world, &at.chapter, &at.level) == 3) out.push_back(at);
    }
    return out;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct Sample {
    int pixels;
    std::string what;
};

// Pixels that differ between two pictures of one frame (RGBA).
int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        const int d =
            std::max({std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
        if (d > 12) ++n;
    }
    return n;
}

class RunnerVisibility : public ::testing::TestWithParam<int> {};

TEST_P(RunnerVisibility, NoFrameHidesMuchOfTheRunner) {
    const View& view = kViews[GetParam()];
    const bool full = EnvInt("TAPWAY_VISIBILITY_FULL", 0) == 1;
    const int every = std::max(1, EnvInt("TAPWAY_VISIBILITY_EVERY", 12));
    const char* keepDir = std::getenv("TAPWAY_VISIBILITY_KEEP");  // keeps every sampled picture there
    const std::string keep = keepDir ? keepDir : "";
    for (const LevelAt& at : LevelsToPlay()) {
        const std::string level =
            std::to_string(at.world) + "-" + std::to_string(at.chapter) + "-" + std::to_string(at.level);
        SCOPED_TRACE(std::string(view.name) + ", level " + level);
        TempDataDir shots;
        engine::VideoOptions video;
        video.headless = false;
        video.offscreen = true;
        video.width = full ? view.width : view.width / 2;
        video.height = full ? view.height : view.height / 2;
        GameplayWorld game(nullptr, true, video);
        if (!game.videoStarted()) GTEST_SKIP() << "no off-screen video here: " << game.videoError();
        auto* renderer = dynamic_cast<engine::GLRenderer*>(game.engine().GetService<engine::Renderer>());
        ASSERT_NE(renderer, nullptr);
        game.Load(at.world, at.chapter, at.level, /*autoplay=*/true);
        const int levelIndex = game.store().CurrentGameplayLevelLocalIndex;
        PlayerController& player = game.player();
        // The frame as it stands, drawn again without the overlay: the 3D view alone.
        const auto picture = [&] {
            renderer->Render();
            renderer->EndFrame();
            return renderer->ReadLastFrame();
        };
        std::vector<Sample> samples;
        const engine::Transform* current = nullptr;
        int frame = 0;
        const bool done = game.RunUntil(
            [&] {
                if (game.store().CurrentGameplayLevelLocalIndex != levelIndex) return true;
                const engine::Transform* front =
                    player.waypointObjects->empty() ? nullptr : player.waypointObjects->front().get();
                const bool tapped = current && front != current;
                current = front;
                // The last frames before a tap: the runner on its waypoint, under the floating arrow.
                engine::Vec3 toWaypoint = front ? front->position() - game.position() : engine::Vec3(9);
                toWaypoint.y = 0;
                const bool atTap = glm::length(toWaypoint) < 0.35f;
                const bool running =
                    !player.NoPlayerFunctionality && game.manager().m_CameraFollowScript->FollowTarget;
                ++frame;
                if (!running || !(tapped || (atTap && frame % 2 == 0) || frame % every == 0)) return false;
                const auto with = picture();
                std::string error;
                if (!keep.empty()) {
                    EXPECT_TRUE(renderer->SaveScreenshot(shots.path() + "/with.png", &error)) << error;
                }
                std::vector<engine::MeshRenderer*> runner =
                    player.gameObject().GetComponentsInChildren<engine::MeshRenderer>();
                for (engine::MeshRenderer* r : runner) r->SetEnabled(false);
                const auto without = picture();
                for (engine::MeshRenderer* r : runner) r->SetEnabled(true);
                const engine::Vec3 p = game.position();
                char what[96];
                std::snprintf(what, sizeof what, "%s at %.2f, %.2f (time %.2f s)",
                              tapped  ? "just after a tap"
                              : atTap ? "at a tap"
                                      : "a frame",
                              double(p.x), double(p.z), engine::Time::time());
                samples.push_back({Differing(with, without), what});
                if (!keep.empty()) {
                    char name[160];
                    std::snprintf(name, sizeof name, "/%s-%s-%04d-%s-%d.png",
                                  GetParam() == 0 ? "portrait" : "landscape", level.c_str(),
                                  int(samples.size()),
                                  tapped  ? "after"
                                  : atTap ? "tap"
                                          : "frame",
                                  samples.back().pixels);
                    std::error_code ec;
                    std::filesystem::copy_file(shots.path() + "/with.png", keep + name,
                                               std::filesystem::copy_options::overwrite_existing, ec);
                }
                return false;
            },
            120);
        ASSERT_TRUE(done) << "the level was not played through";
        ASSERT_GT(samples.size(), 10u);
        std::vector<int> counts;
        for (const Sample& s : samples) counts.push_back(s.pixels);
        std::nth_element(counts.begin(), counts.begin() + long(counts.size() / 2), counts.end());
        const int median = counts[counts.size() / 2];
        ASSERT_GT(median, 50) << "the runner is big enough on screen to judge";
        const Sample* least = &samples.front();
        int under = 0, hidden = 0;  // under 70 % and under 30 % of the median
        std::string worst;
        for (const Sample& s : samples) {
            if (s.pixels < least->pixels) least = &s;
            if (s.pixels < 0.3 * median) ++hidden;
            if (s.pixels >= kLeastShareOfMedian * median) continue;
            if (++under <= 5) worst += "\n  " + s.what + ": " + std::to_string(s.pixels) + " pixels";
        }
        std::printf(
            "%s, level %s: %zu frames, median %d pixels, least %.0f %% (%s), %d under 70 %%, %d under 30 "
            "%%\n",
            view.name, level.c_str(), samples.size(), median, 100.0 * least->pixels / median,
            least->what.c_str(), under, hidden);
        EXPECT_EQ(under, 0) << under << " of " << samples.size() << " frames show less than "
                            << 100 * kLeastShareOfMedian << " % of the median " << median
                            << " pixels of the runner, the first:" << worst;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, RunnerVisibility, ::testing::Values(0, 1),
                         [](const auto& test) { return test.param == 0 ? "Portrait" : "Landscape"; });

}  // namespace
}  // namespace tapway::scenario
