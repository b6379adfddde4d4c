/*
 * Runs the engine with headless video to show that game logic goes on as usual while nothing is
 * drawn. StartVideo registers the renderer as a service, and the first test then drives frames
 * with a mesh, particles and an overlay and reads the counts afterwards. The other tests cover
 * refusals: a screenshot and an impossible window size must both fail with a message.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSetup.h"

using namespace engine;

namespace {

struct Counter : Behaviour<Counter> {
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

TEST(NullRendererTest, HeadlessVideoRunsEveryComponentAndDrawsNothing) {
    Engine engine;
    VideoOptions options;
    options.width = 300;
    options.height = 500;
    std::string error;
    ASSERT_TRUE(StartVideo(engine, options, &error)) << error;
    Renderer* renderer = engine.GetService<Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->headless());
    // One object answers to both the interface and the concrete type.
    EXPECT_EQ(engine.GetService<NullRenderer>(), renderer);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 500);

    Object& o = engine.CreateObject("thing");
    o.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({1, 0, 0, 1}));
    auto& ps = o.AddComponent<ParticleSystem>();
    auto& counter = o.AddComponent<Counter>();
    DrawList2D list;
    // A single default batch, so that the submitted list is not empty.
    list.batches.push_back({});
    for (int i = 0; i < 30; ++i) {
        // Submitted anew before each frame, which gives the 30 overlays counted below.
        renderer->SubmitOverlay(list);
        engine.Frame();
    }
    EXPECT_EQ(counter.updates, 30);
    EXPECT_EQ(counter.lateUpdates, 30);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_EQ(engine.GetService<NullRenderer>()->overlaysSubmitted(), 30);

    const TextureId a = renderer->CreateTexture(4, 4, TextureFormat::RGBA8, nullptr);
    const TextureId b = renderer->CreateTexture(4, 4, TextureFormat::R8, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Another size than at creation, and no pixels: both must be accepted without a graphics
    // device.
    renderer->UpdateTexture(a, 8, 8, TextureFormat::RGBA8, nullptr);
    renderer->DestroyTexture(b);
}

TEST(NullRendererTest, RefusesScreenshotsWithAClearReason) {
    NullRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.SaveScreenshot("/tmp/shot.png", &error));
    EXPECT_NE(error.find("/tmp/shot.png"), std::string::npos) << error;
    EXPECT_NE(error.find("headless"), std::string::npos) << error;
    // The caller may pass no error string.
    EXPECT_FALSE(renderer.SaveScreenshot("/tmp/shot.png", nullptr));
}

TEST(NullRendererTest, RejectsAnEmptyWindowSize) {
    Engine engine;
    // Both sizes are tried on the same engine, so a refused start must leave no renderer
    // registered behind it.
    for (auto [w, h] : {std::pair{0, 960}, std::pair{540, -1}}) {
        VideoOptions options;
        options.width = w;
        options.height = h;
        std::string error;
        EXPECT_FALSE(StartVideo(engine, options, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(engine.GetService<Renderer>(), nullptr);
}

}  // namespace
