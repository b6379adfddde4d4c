/*
 * Drives the startup scene frame by frame and checks its way from the logo through the loading
 * screen to the next scene, both when left alone and when tapped. The fixture adds the services,
 * registers a small scene named "Next" as the target and loads the startup scene; its tests then
 * move time on by counting frames and look at the managers through their Instance() calls. The
 * last test builds its own engine around a renderer that draws nothing and notes frame numbers,
 * from which it checks that the logo comes before the preparation of draw states, sounds and
 * shapes.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"
#include "game/app/GameStartupManager.h"
#include "game/app/LevelLoader.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"
#include "game/scenes/StartupScene.h"
#include "game/services/OstrelStudiosManager.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {
struct StartupSceneTest : ::testing::Test {
    // Members are destroyed in reverse order, so this outlives the engine whose platform service
    // was given its path.
    const tapway::testing::TempDir data{"tapway-startup"};
    Engine engine;
    InputService* input = nullptr;
    void SetUp() override {
        PlatformOptions po;
        po.dataDirectory = data.path();
        engine.AddService<Platform>(po);
        input = &engine.AddService<InputService>();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // video.
        ASSERT_TRUE(StartVideo(engine, VideoOptions{}, &error)) << error;
        engine.AddService<AudioService>();
        ui::InstallUi(engine);
        engine.scenes().Register("Next", [] { CreateObject("next scene marker"); });
        tapway::RegisterStartupScene(engine, "Next");
        engine.scenes().LoadScene(tapway::kStartupSceneName);
        engine.Frame();
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame: 0.3 s gives 18,
    // where a product a hair under 18 would otherwise be cut to 17.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Frame();
    }
    // Looked up anew at each call, since the logo may be gone after the hand-over. The result is
    // then null, so callers test it first.
    Object* Logo() { return engine.Find("LogoCanvas"); }
};
}  // namespace

TEST_F(StartupSceneTest, LogoShowsAfterTheFirstFrameAndHandsOverByItself) {
    engine.Frame();
    ASSERT_NE(Logo(), nullptr);
    EXPECT_NE(tapway::DataManager::Instance(), nullptr);
    EXPECT_NE(tapway::OstrelStudiosManager::Instance(), nullptr);
    ASSERT_NE(tapway::LevelLoader::Instance(), nullptr);
    EXPECT_TRUE(tapway::LevelLoader::Instance()->startupLoader);
    EXPECT_EQ(Platform::Get()->targetFrameRate(), 120);
    Seconds(3.0);  // logo done, hand-over begun: the loading screen waits 3 s of game time
    EXPECT_EQ(engine.scenes().ActiveSceneName(), tapway::kStartupSceneName);
    // With the frames before it this makes about 6.5 s, enough for the logo and the 3 s of the
    // loading screen together.
    Seconds(3.5);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Next");
    EXPECT_NE(tapway::DataManager::Instance(), nullptr);  // lasting managers survive
    EXPECT_NE(tapway::SoundManager::Instance(), nullptr);
}

TEST_F(StartupSceneTest, TapSkipsOnlyOnceAllowed) {
    // The two taps lie on either side of the moment from which a tap counts: this one comes at the
    // start, the next after about 1.1 s.
    input->QueueTap({100, 100});
    Seconds(0.3);  // too early: nothing
    ASSERT_NE(engine.FindObjectOfType<tapway::GameStartupManager>(), nullptr);
    EXPECT_FALSE(tapway::LevelLoader::Instance()->isLoading());
    Seconds(0.8);
    input->QueueTap({100, 100});
    Seconds(0.1);
    EXPECT_EQ(engine.FindObjectOfType<tapway::GameStartupManager>(), nullptr);  // removed itself
    EXPECT_TRUE(tapway::LevelLoader::Instance()->isLoading());
    // The logo may be either removed or switched off; both count as hidden.
    EXPECT_FALSE(Logo() && Logo()->activeInHierarchy());
    EXPECT_EQ(tapway::LevelLoader::Instance()->shownPercentage(), "0%");
    Seconds(3.2);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Next");
}

namespace {
// Notes the frame in which the logo is first drawn and the one in which the draw states are prepared.
struct WatchingRenderer : Renderer {
    // The test sets this before the first frame, because Render uses it without a check.
    Engine* engine = nullptr;
    // -1 stands for "not yet"; the numbers count the frames ended so far.
    long long frame = 0, logoDrawnAt = -1, preparedAt = -1;
    int prepared = 0;
    bool soundsAtLogo = false;  // whether the sound manager (and its decoded sounds) came before the logo
    bool headless() const override { return true; }
    bool wantsOverlays() const override { return true; }
    TextureId CreateTexture(int, int, TextureFormat, const void*) override { return ++textures; }
    void UpdateTexture(TextureId, int, int, TextureFormat, const void*) override {}
    void DestroyTexture(TextureId) override {}
    void SubmitOverlay(const DrawList2D&) override {}
    bool SaveScreenshot(const std::string&, std::string*) override { return false; }
    // Only the first call's frame is kept, but each call is counted, so a repeated preparation
    // shows up in the test.
    void PrepareDrawStates() override {
        if (preparedAt < 0) preparedAt = frame;
        ++prepared;
    }
    void Render() override {
        // An active logo object is taken as drawn, since nothing is really rendered here. Only the
        // first such frame is noted, together with whether the sounds were already there.
        const Object* logo = engine->Find("LogoCanvas");
        if (logoDrawnAt < 0 && logo && logo->activeInHierarchy()) {
            logoDrawnAt = frame;
            soundsAtLogo = tapway::SoundManager::Instance() != nullptr;
        }
    }
    // The number moves on only at the end of a frame. Work done earlier in the same frame shares
    // its number, so preparedAt > logoDrawnAt asks for a later frame.
    void EndFrame() override { ++frame; }
    TextureId textures = 0;
};
}  // namespace

TEST(StartupScenePreparation, TheLogoIsDrawnFirstAndTheRestIsPreparedBehindIt) {
    Engine engine;
    PlatformOptions po;
    const tapway::testing::TempDir data("tapway-startup-prepare");
    po.dataDirectory = data.path();
    engine.AddService<Platform>(po);
    engine.AddService<InputService>();
    auto& renderer = engine.AddService<WatchingRenderer>();
    renderer.engine = &engine;
    engine.ExposeService<Renderer>(renderer);
    engine.AddService<AudioService>();
    ui::UiService& ui = ui::InstallUi(engine);
    engine.scenes().Register("Next", [] {});
    tapway::RegisterStartupScene(engine, "Next");
    engine.scenes().LoadScene(tapway::kStartupSceneName);
    engine.Frame();
    // Built: only the shapes its screens show are drawn, not the whole set.
    int drawn = 0;
    for (int s = 0; s < int(ui::SpriteShape::Count); ++s) drawn += ui.Sprites().Has(ui::SpriteShape(s));
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, int(ui::SpriteShape::Count) / 2);

    // These twelve frames are the whole allowance for showing the logo and preparing everything
    // behind it.
    for (int i = 0; i < 12; ++i) engine.Frame();
    ASSERT_GE(renderer.logoDrawnAt, 0);
    EXPECT_EQ(renderer.prepared, 1);
    EXPECT_GT(renderer.preparedAt, renderer.logoDrawnAt);
    EXPECT_FALSE(renderer.soundsAtLogo) << "the sounds are loaded behind the logo";
    ASSERT_NE(tapway::SoundManager::Instance(), nullptr);
    EXPECT_FALSE(tapway::SoundManager::Instance()->clickSoundSource->clip.empty());
    for (int s = 0; s < int(ui::SpriteShape::Count); ++s)
        EXPECT_TRUE(ui.Sprites().Has(ui::SpriteShape(s))) << ui::SpriteShapeName(ui::SpriteShape(s));
}
