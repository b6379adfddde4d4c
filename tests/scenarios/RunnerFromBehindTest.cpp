// The runner as the player sees it, drawn by the real renderer off screen through the game's camera:
// from behind, no eye shows past the back of the head.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/CameraFollowScript.h"
#include "tests/scenarios/GameplayFixture.h"
#include "tests/support/PngPicture.h"

namespace tapway::scenario {
namespace {

// Pixels of the eyes' near-black inside the square around the head, in one picture.
int DarkPixelsAround(const engine::test_support::PngPicture& picture, engine::Vec2 centre, float half) {
    int dark = 0;
    for (int y = int(centre.y - half); y <= int(centre.y + half); ++y)
        for (int x = int(centre.x - half); x <= int(centre.x + half); ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            const auto p = picture.At(x, y);
            if (p[0] < 60 && p[1] < 60 && p[2] < 70) ++dark;
        }
    return dark;
}

engine::Transform* FindUnder(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindUnder(*child, name)) return found;
    }
    return nullptr;
}

TEST(RunnerFromBehind, NoEyeShowsPastTheBackOfTheHead) {
    // The first runner, and one more with a light head and nothing dark worn on it.
    for (int character : {0, 3}) {
        SCOPED_TRACE("character " + std::to_string(character));
        TempDataDir shots;
        engine::VideoOptions video;
        video.headless = false;
        video.offscreen = true;
        video.width = 360;
        video.height = 640;
        video.screenshotEvery = 5;
        video.screenshotDir = shots.path();
        const ChapterCatalogue chapter = ChapterOf(RoadBuilder(2.3f).Straight(12).Finish());
        GameplayWorld world([chapter](const std::string&, std::string*) { return std::optional(chapter); },
                            true, video);
        if (!world.videoStarted()) GTEST_SKIP() << "no off-screen video here: " << world.videoError();
        world.store().CurrentGlobalData.CharatersLockState[size_t(character)] = 1;
        world.store().CurrentGlobalData.SelectedCharacter = character;
        world.Load(1, 1, 1);
        world.StartRun();
        // The 3D view alone: no label's outline may pass for an eye.
        for (engine::ui::Canvas* canvas : world.engine().FindObjectsOfType<engine::ui::Canvas>())
            canvas->gameObject().SetActive(false);
        auto* renderer = dynamic_cast<engine::GLRenderer*>(world.engine().GetService<engine::Renderer>());
        ASSERT_NE(renderer, nullptr);
        engine::Camera* camera =
            world.engine().FindObjectOfType<CameraFollowScript>()->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        int checked = 0;
        for (int shot = 0; shot < 6; ++shot) {
            // To the next frame that writes a picture, the runner's stride a little further on.
            world.Frames(1);
            while (renderer->framesRendered() % 5 != 0) world.Frames(1);
            engine::Transform* model =
                FindUnder(world.player().transform(), "Character_" + std::to_string(character));
            ASSERT_NE(model, nullptr);
            ASSERT_TRUE(model->gameObject().activeInHierarchy()) << "the chosen runner is the one shown";
            engine::Transform* body = model->Find("Body");
            ASSERT_NE(body, nullptr);
            const engine::Vec3 head = body->TransformPoint({0, 0.45f, 0});
            const engine::Vec3 at = camera->WorldToScreenPoint(head);
            const engine::Vec3 rim = camera->WorldToScreenPoint(head + engine::Vec3(0.17f, 0, 0));
            const float half = std::abs(rim.x - at.x) * 1.4f;
            ASSERT_GT(half, 4) << "the head is big enough on screen to judge";
            // The newest picture is the frame just drawn, with the camera where it is now.
            std::string newest;
            for (const auto& entry : std::filesystem::directory_iterator(shots.path()))
                if (entry.path().extension() == ".png" && entry.path().string() > newest)
                    newest = entry.path().string();
            const auto picture = engine::test_support::LoadPng(newest);
            ASSERT_GT(picture.width, 0) << "no picture in " << shots.path();
            const std::string name = std::filesystem::path(newest).filename().string();
            EXPECT_EQ(DarkPixelsAround(picture, {at.x, at.y}, half), 0) << name;
            ++checked;
        }
        EXPECT_GT(checked, 2) << "pictures of the run were written";
    }
}

}  // namespace
}  // namespace tapway::scenario
