/*
 * Boots an engine with the startup scene and follows it frame by frame until the scene named Next
 * takes over. The fixture installs the services, registers both scenes and runs one frame, so each
 * test starts with the startup scene already requested. One test lets the logo run out, the other
 * cuts it short with a tap; both then go through LevelLoader and its waiting time.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Ui.h"
#include "game/app/GameStartupManager.h"
#include "game/app/LevelLoader.h"
#include "game/app/StartupScene.h"
#include "game/core/DataManager.h"
#include "game/services/OstrelStudiosManager.h"

using namespace engine;

namespace {
struct StartupSceneTest : ::testing::Test {
    Engine engine;
    InputService* input = nullptr;
    void SetUp() override {
        PlatformOptions po;
        po.dataDirectory = testing::TempDir() + "/tapway-startup";
        engine.AddService<Platform>(po);
        input = &engine.AddService<InputService>();
        std::string error;
        ASSERT_TRUE(StartVideo(engine, VideoOptions{}, &error)) << error;
        engine.AddService<AudioService>();
        ui::InstallUi(engine);
        engine.scenes().Register("Next", [] { CreateObject("next scene marker"); });
        tapway::RegisterStartupScene(engine, "Next");
        engine.scenes().LoadScene(tapway::kStartupSceneName);
        engine.Frame();
    }
    void Seconds(double s) {
        // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so a product
        // falling just short of 18 is not cut to 17.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Frame();
    }
    // Looked up afresh at each call, since the logo may be gone by then.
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
    Seconds(3.5);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Next");
    EXPECT_NE(tapway::DataManager::Instance(), nullptr);  // lasting managers survive
}

TEST_F(StartupSceneTest, TapSkipsOnlyOnceAllowed) {
    input->QueueTap({100, 100});
    Seconds(0.3);  // too early: nothing
    ASSERT_NE(engine.FindObjectOfType<tapway::GameStartupManager>(), nullptr);
    EXPECT_FALSE(tapway::LevelLoader::Instance()->isLoading());
    // The second tap comes about 1.1 s in, when skipping is allowed.
    Seconds(0.8);
    input->QueueTap({100, 100});
    Seconds(0.1);
    EXPECT_EQ(engine.FindObjectOfType<tapway::GameStartupManager>(), nullptr);  // removed itself
    EXPECT_TRUE(tapway::LevelLoader::Instance()->isLoading());
    // Either outcome will do, the logo removed or merely hidden.
    EXPECT_FALSE(Logo() && Logo()->activeInHierarchy());
    EXPECT_EQ(tapway::LevelLoader::Instance()->shownPercentage(), "0%");
    // Just over the loader's 3 s wait.
    Seconds(3.2);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Next");
}
