#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

using namespace engine;

namespace {
int g_awakes = 0;
int g_destroys = 0;
struct Marker : Behaviour<Marker> {
    void Awake() override { ++g_awakes; }
    void OnDestroy() override { ++g_destroys; }
};

struct Keeper : Behaviour<Keeper>, PersistentSingleton<Keeper> {
    bool duplicate = false;
    void Awake() override { duplicate = !ClaimInstance(*this); }
};

struct LevelBoss : Behaviour<LevelBoss>, SceneSingleton<LevelBoss> {};

struct SceneTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        g_awakes = g_destroys = 0;
        engine.scenes().Register("A", [] {
            CreateObject("a").AddComponent<Marker>();
            CreateObject("keeper").AddComponent<Keeper>();
            CreateObject("boss").AddComponent<LevelBoss>();
        });
        engine.scenes().Register("B", [] { CreateObject("b").AddComponent<Marker>(); });
    }
};
}  // namespace

TEST_F(SceneTest, ImmediateLoadReplacesTheSceneAndKeepsPersistentObjects) {
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    engine.Frame();
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "A");
    EXPECT_EQ(g_awakes, 1);
    ASSERT_NE(Keeper::Instance(), nullptr);
    Keeper* keeper = Keeper::Instance();
    EXPECT_NE(LevelBoss::Instance(), nullptr);

    engine.scenes().LoadScene("B");
    engine.Frame();
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "B");
    EXPECT_EQ(g_destroys, 1);
    EXPECT_EQ(Keeper::Instance(), keeper);  // survived
    EXPECT_EQ(LevelBoss::Instance(), nullptr);
    EXPECT_NE(engine.Find("b"), nullptr);
    EXPECT_EQ(engine.Find("a"), nullptr);

    // Loading A again makes a second keeper, which removes itself.
    engine.scenes().LoadScene("A");
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
    auto op = engine.scenes().LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    engine.Frame();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(g_awakes, 0);  // built, not yet awake
    EXPECT_EQ(engine.Find("b"), nullptr);
    engine.Frame();
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    engine.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "B");
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, RemovingALiveSingletonClearsItsInstance) {
    engine.scenes().LoadScene("A");
    engine.Frame();
    ASSERT_NE(Keeper::Instance(), nullptr);
    engine.Destroy(Keeper::Instance()->gameObject());
    engine.Frame();
    EXPECT_EQ(Keeper::Instance(), nullptr);
}
