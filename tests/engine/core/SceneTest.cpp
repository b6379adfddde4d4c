/*
 * Runs scene changes through a real Engine and checks which objects are awake, destroyed or
 * carried over after a given number of frames. Builders registered under a name create the
 * objects; LoadScene and LoadSceneAsync request one of them, and the change takes effect in
 * Engine::Frame, so the expectations follow a Frame call. A builder may queue further work with
 * AddBuildStep, which a background load spreads over frames and an immediate load runs in one.
 * Components report back through global counters, which have to be zeroed before a test relies on
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// ClaimInstance answers false when another Keeper already holds the instance, so the flag marks
// the latecomer.
struct Keeper : Behaviour<Keeper>, PersistentSingleton<Keeper> {
    bool duplicate = false;
    void Awake() override { duplicate = !ClaimInstance(*this); }
};

struct LevelBoss : Behaviour<LevelBoss>, SceneSingleton<LevelBoss> {};

struct SceneTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        // The counters are globals and outlive the fixture, so counts from an earlier test would
        // leak into this one without the reset.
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
    // Marker counts its destructions, and A held one Marker. The keeper is no Marker, so its
    // survival is checked separately, by comparing pointers.
    EXPECT_EQ(g_destroys, 1);
    EXPECT_EQ(Keeper::Instance(), keeper);  // survived
    EXPECT_EQ(LevelBoss::Instance(), nullptr);
    EXPECT_NE(engine.Find("b"), nullptr);
    EXPECT_EQ(engine.Find("a"), nullptr);

    // Loading A again makes a second keeper, which removes itself.
    engine.scenes().LoadScene("A");
    // The first frame brings A in with its extra keeper; the second gives the removal time to
    // finish before the keepers are counted.
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
    auto op = engine.scenes().LoadSceneAsync("B");
    ASSERT_TRUE(op);
    // This has to be set before the first frame: B has no build steps, so one frame would
    // otherwise build it and make it live.
    op->allowSceneActivation = false;
    engine.Frame();
    // Building accounts for the first 0.9 of the progress; the rest is added on activation.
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
    // The object is destroyed, not the component alone, and a frame passes before Instance() is
    // expected to be null.
    engine.Destroy(Keeper::Instance()->gameObject());
    engine.Frame();
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

namespace {
// A scene whose builder leaves `steps` build steps, each making one marked object; the last adds one more.
void RegisterStepped(Engine& engine, const std::string& name, int steps, std::vector<int>* ran) {
    // The builder runs later, during a frame, so the engine and the vector behind ran must still
    // exist then. The name and step count are copied.
    engine.scenes().Register(name, [&engine, steps, ran] {
        CreateObject("root").AddComponent<Marker>();
        for (int i = 0; i < steps; ++i)
            engine.scenes().AddBuildStep([&engine, i, steps, ran] {
                ran->push_back(i);
                CreateObject("step").AddComponent<Marker>();
                // This step is queued while the queue is already being worked through. With nine
                // steps, number 8 adds it, and ran ends in 8, -1.
                if (i == steps - 1) engine.scenes().AddBuildStep([ran] { ran->push_back(-1); });
            });
    });
}
}  // namespace

TEST_F(SceneTest, BackgroundLoadSpreadsBuildStepsOverFramesAndCountsThemInItsProgress) {
    std::vector<int> ran;
    RegisterStepped(engine, "Stepped", 9, &ran);
    engine.scenes().LoadScene("A");
    engine.Frame();
    // A's own Marker has been counted by now, so the check after the load compares against this
    // baseline. The stepped scene adds ten: the root and nine step objects.
    const int awakeInA = g_awakes;
    auto op = engine.scenes().LoadSceneAsync("Stepped");
    // Builder, then four steps a frame; the step added by the last one is counted once it exists.
    const struct {
        // Builder and steps weigh 1 each, 10 in total. The first frame runs the builder alone
        // (1/10), the next two bring four steps each (5/10, then 9/10), and the fourth runs step 8
        // and the one it adds, making ten.
        size_t ran;
        float progress;
    } frames[] = {{0, 0.9f * 1 / 10}, {4, 0.9f * 5 / 10}, {8, 0.9f * 9 / 10}, {10, 0.9f}};
    for (const auto& f : frames) {
        ASSERT_FALSE(op->isDone);
        engine.Frame();
        EXPECT_EQ(ran.size(), f.ran);
        // In the last row the load also activates within that frame, so the progress is already 1
        // and not the 0.9 of a finished build.
        EXPECT_NEAR(op->progress, f.ran == 10 ? 1.0f : f.progress, 1e-6f) << ran.size();
        if (!op->isDone) {
            EXPECT_EQ(engine.scenes().ActiveSceneName(), "A");
        }
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, -1}));
    // What the steps made belongs to the new scene: awake once it is live, gone with it.
    EXPECT_EQ(g_awakes, awakeInA + 10);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Stepped");
    engine.scenes().LoadScene("B");
    engine.Frame();
    EXPECT_EQ(engine.Find("step"), nullptr);
}

TEST_F(SceneTest, AHeavierStepCountsForMoreOfTheProgress) {
    engine.scenes().Register("Weighted", [this] {
        // The second argument is the step's weight: 6 + 2 + 0, plus 1 for the builder, makes the 9
        // used below.
        engine.scenes().AddBuildStep([] {}, 6);
        engine.scenes().AddBuildStep([] {}, 2);
        engine.scenes().AddBuildStep([] {}, 0);  // counts for nothing
    });
    // One step a frame lets the weights be seen one at a time.
    engine.scenes().SetBuildStepsPerFrame(1);
    auto op = engine.scenes().LoadSceneAsync("Weighted");
    // The builder weighs 1 of the 9.
    for (float expected : {1.0f / 9, 7.0f / 9, 1.0f}) {
        // The progress goes 0.1, 0.7, 0.9. The third frame has all the weight behind it, yet the
        // weightless step is still waiting.
        engine.Frame();
        EXPECT_NEAR(op->progress, 0.9f * expected, 1e-6f);
    }
    // A weight of 0 still costs a turn: this fourth frame runs the last step and activates the
    // scene.
    engine.Frame();
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, ImmediateLoadRunsEveryBuildStepBeforeActivation) {
    std::vector<int> ran;
    RegisterStepped(engine, "Stepped", 9, &ran);
    engine.scenes().LoadScene("Stepped");
    engine.Frame();
    // Nine steps and the one added by the last all ran within a single frame, so the per-frame
    // limit of a background load does not apply here.
    EXPECT_EQ(ran.size(), 10u);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Stepped");
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 10u);
    EXPECT_EQ(g_awakes, 10);
}

TEST_F(SceneTest, ALoadReplacedMidwayNeverRunsItsRemainingSteps) {
    std::vector<int> ran;
    RegisterStepped(engine, "Stepped", 9, &ran);
    engine.scenes().SetBuildStepsPerFrame(2);
    engine.scenes().LoadSceneAsync("Stepped");
    engine.Frame();
    engine.Frame();
    // The first frame ran the builder and the second two steps, which leaves seven waiting when B
    // replaces the load.
    ASSERT_EQ(ran.size(), 2u);
    auto op = engine.scenes().LoadSceneAsync("B");
    engine.Frame();
    EXPECT_TRUE(op->isDone);
    // The extra frames give leftover steps a chance to run, which would raise the count above 2.
    for (int i = 0; i < 5; ++i) engine.Frame();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(engine.Find("step"), nullptr);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "B");
    // Outside a build a step simply runs.
    bool now = false;
    engine.scenes().AddBuildStep([&] { now = true; });
    EXPECT_TRUE(now);
}

namespace {
int g_starts = 0;
struct Starter : Behaviour<Starter> {
    void Start() override { ++g_starts; }
};
}  // namespace

// Makes an object that waits for Start, then asks for a scene change in the same Update: the change at
// the frame's end frees the object before any Start pass has seen it.
struct LeavesAnObjectBehind : Behaviour<LeavesAnObjectBehind> {
    bool done = false;
    void Update() override {
        // exchange returns the old value, so the first Update goes on and later ones return.
        // Without it, another late object and another load request would be made on each Update.
        if (std::exchange(done, true)) return;
        CreateObject("late").AddComponent<Starter>();
        Engine::Get().scenes().LoadScene("Second");
    }
};

TEST(SceneStart, AnObjectWaitingForStartInAReplacedSceneIsFreedWithoutStarting) {
    g_starts = 0;
    Engine engine;
    engine.scenes().Register("First", [] { CreateObject("leaver").AddComponent<LeavesAnObjectBehind>(); });
    engine.scenes().Register("Second", [] { CreateObject("scene").AddComponent<Starter>(); });
    engine.scenes().LoadScene("First");
    // The frames cover loading First, the Update that asks for Second, the change itself and the
    // new scene's Start.
    for (int i = 0; i < 4; ++i) engine.Frame();
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Second");
    EXPECT_EQ(engine.Find("late"), nullptr);
    EXPECT_EQ(g_starts, 1);  // the second scene's own, once
}
