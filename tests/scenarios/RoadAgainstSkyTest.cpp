// The road as the player sees it in each world, drawn by the real renderer off screen through the game's
// camera: its top must stand out from the sky behind it by the usual relative-luminance contrast ratio.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "tests/scenarios/GameplayFixture.h"
#include "tests/support/PngPicture.h"

namespace tapway::scenario {
namespace {

using Rgb = std::array<int, 3>;

double Linear(int c8) {
    const double c = c8 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgb& c) {
    return 0.2126 * Linear(c[0]) + 0.7152 * Linear(c[1]) + 0.0722 * Linear(c[2]);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::test_support::PngPicture Shot(GameplayWorld& world, const std::string& path) {
    world.Frames(1);
    std::string error;
    EXPECT_TRUE(world.engine().GetService<engine::Renderer>()->SaveScreenshot(path, &error)) << error;
    return engine::test_support::LoadPng(path);
}

TEST(RoadAgainstSky, TheRoadStandsOutFromTheSkyInEveryWorld) {
    for (int w = 1; w <= 3; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        TempDataDir shots;
        engine::VideoOptions video;
        video.headless = false;
        video.offscreen = true;
        video.width = 270;
        video.height = 480;
        video.keepLastFrame = true;
        const ChapterCatalogue chapter = ChapterOf(RoadBuilder(2.3f, w - 1).Straight(16).Finish());
        GameplayWorld world([chapter](const std::string&, std::string*) { return std::optional(chapter); },
                            true, video);
        if (!world.videoStarted()) GTEST_SKIP() << "no off-screen video here: " << world.videoError();
        world.Load(w, 1, 1);
        world.StartRun();
        world.Frames(30);
        // The 3D view alone, in the road style the catalogue gives the world.
        for (engine::ui::Canvas* canvas : world.engine().FindObjectsOfType<engine::ui::Canvas>())
            canvas->gameObject().SetActive(false);
        engine::Camera* camera =
            world.engine().FindObjectOfType<CameraFollowScript>()->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        const auto scene = Shot(world, shots.path() + "/scene.png");
        ASSERT_GT(scene.width, 0);
        // The same frame with nothing but the sky: what lies behind each road pixel.
        for (engine::MeshRenderer* r : world.engine().FindObjectsOfType<engine::MeshRenderer>())
            r->SetEnabled(false);
        const auto sky = Shot(world, shots.path() + "/sky.png");
        ASSERT_EQ(sky.width, scene.width);

        // Points on the road's top ahead of the runner, where the player looks for the next arrow.
        const engine::Vec3 from = world.position();
        const engine::Vec3 ahead = world.player().transform().forward();
        struct Sample {
            double ratio;
            Rgb road, sky;
        };
        std::vector<Sample> samples;
        for (float d = 1.0f; d <= 6.0f; d += 0.25f) {
            for (float side : {-0.3f, 0.3f}) {
                const engine::Vec3 right{ahead.z, 0, -ahead.x};
                engine::Vec3 p = from + ahead * d + right * side;
                p.y = road::kTop;
                const engine::Vec3 at = camera->WorldToScreenPoint(p);
                const int x = int(at.x), y = int(at.y);
                if (at.z <= 0 || x < 0 || y < 0 || x >= scene.width || y >= scene.height) continue;
                samples.push_back({Contrast(scene.At(x, y), sky.At(x, y)), scene.At(x, y), sky.At(x, y)});
            }
        }
        ASSERT_GE(samples.size(), 20u) << "the road ahead is on screen";
        // The median: a jewel, an arrow or the runner's shadow may lie on a few of the points.
        const auto middle = samples.begin() + long(samples.size() / 2);
        std::nth_element(samples.begin(), middle, samples.end(),
                         [](const Sample& a, const Sample& b) { return a.ratio < b.ratio; });
        auto rgb = [](const Rgb& c) {
            return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
        };
        EXPECT_GE(middle->ratio, 3.0)
            << "the road (" << rgb(middle->road) << ") against the sky (" << rgb(middle->sky) << ")";
    }
}

}  // namespace
}  // namespace tapway::scenario
