/*
 * Drives the level loader through whole loads by stepping frames and watches the active scene, the
 * loading canvas and the percentage text. The fixture registers two small scenes and wires the
 * loader to a canvas and a text callback. Further tests check the text formatting alone and which
 * loader becomes the instance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/app/LevelLoader.h"

using namespace engine;
using tapway::LevelLoader;

TEST(LevelLoader, PercentageTextRoundsHalvesUp) {
    // The cases fit progress divided by 0.9 and held within 0 to 1: 0.45 gives 50%, 0.3 gives 33%,
    // and 0.0045 gives 0.5%, which rounds up to 1%.
    struct Case {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "0%"},  {0.45f, "50%"},  {0.9f, "100%"}, {1.0f, "100%"},
                 {-1.0f, "0%"}, {0.0045f, "1%"}, {0.3f, "33%"}};
    for (const Case& c : cases) EXPECT_EQ(LevelLoader::PercentageText(c.progress), c.text) << c.progress;
}

namespace {
struct LoaderTest : ::testing::Test {
    Engine engine;
    LevelLoader* loader = nullptr;
    std::vector<std::string> shown;
    void SetUp() override {
        engine.scenes().Register("Gameplay", [] { CreateObject("level"); });
        engine.scenes().Register("MainMenu", [] { CreateObject("menu"); });
        Object& o = engine.CreateObject("loader");
        loader = &o.AddComponent<LevelLoader>();
        Object& canvas = engine.CreateObject("loading screen", &o.transform());
        canvas.SetActive(false);
        loader->sceneLoaderCanvas = canvas;
        loader->showPercentage = [this](const std::string& t) {
            // Repeats in a row are dropped, so a text reported on each frame leaves one entry.
            if (shown.empty() || shown.back() != t) shown.push_back(t);
        };
        engine.Frame();
    }
    void Seconds(double s) {
        // Counts 60 frames to the second; adding 0.5 rounds to the nearest frame, so 2.9 s is 174
        // frames even if the product falls just below it.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Frame();
    }
};
}  // namespace

TEST_F(LoaderTest, ShowsZeroForThreeGameSecondsThenLoadsAndFades) {
    loader->LoadScene("Gameplay");
    EXPECT_TRUE(loader->sceneLoaderCanvas->activeSelf());
    // Stops just short of the three seconds; the 0.3 s further down carries the total to 3.2 s,
    // past the wait.
    Seconds(2.9);
    EXPECT_EQ(shown, (std::vector<std::string>{"0%"}));
    EXPECT_NE(engine.scenes().ActiveSceneName(), "Gameplay");
    Seconds(0.3);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Gameplay");
    EXPECT_EQ(shown.back(), "100%");
    EXPECT_TRUE(loader->sceneLoaderCanvas->activeSelf());  // fades 0.5 s later
    Seconds(0.6);
    EXPECT_FALSE(loader->sceneLoaderCanvas->activeSelf());
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(LevelLoader::Instance(), loader);  // survives the change
}

TEST_F(LoaderTest, PausedGameStillLoadsAndASecondRequestIsIgnored) {
    // The wait runs on game time, which stands still at scale 0, so the load can finish only if
    // the loader puts the scale back to 1.
    Time::SetTimeScale(0);
    loader->LoadScene("MainMenu");
    loader->LoadScene("Gameplay");  // double tap
    Seconds(4);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "MainMenu");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    loader->ReloadScene();
    Seconds(4);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(engine.Find("menu") != nullptr, true);
}

TEST(LevelLoaderInstance, LastingLoaderTakesOverFromTheStartupLoader) {
    Engine local;
    Object& a = local.CreateObject("startup");
    // The object stays inactive until startupLoader is set, so the flag is in place when
    // activation wakes the component.
    a.SetActive(false);
    auto& startup = a.AddComponent<LevelLoader>();
    startup.startupLoader = true;
    a.SetActive(true);
    EXPECT_EQ(LevelLoader::Instance(), &startup);
    LevelLoader& lasting = local.CreateObject("menu loader").AddComponent<LevelLoader>();
    EXPECT_EQ(LevelLoader::Instance(), &lasting);
    // A further one removes itself.
    Ref<Object> extra = local.CreateObject("extra");
    extra->AddComponent<LevelLoader>();
    local.Frame();
    EXPECT_EQ(LevelLoader::Instance(), &lasting);
    // A Ref tests false once its object is destroyed, which shows that the extra loader took its
    // object with it.
    EXPECT_FALSE(extra);
}
