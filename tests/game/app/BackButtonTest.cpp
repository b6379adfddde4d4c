/*
 * Checks which action a press of the back key runs as actions are subscribed, queued as pending,
 * released or tied to an object that goes away. Actions append their names to one list, and the
 * tests compare that list with the expected order after simulated key strokes. The last test
 * covers the single instance across a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"

using namespace engine;
using tapway::AndroidBackButtonSubscriptionHolder;
using tapway::BackAction;

namespace {
struct BackButtonTest : ::testing::Test {
    Engine engine;
    InputService& input = engine.AddService<InputService>();
    AndroidBackButtonSubscriptionHolder* router = nullptr;
    std::vector<std::string> ran;
    void SetUp() override {
        router = &engine.CreateObject("router").AddComponent<AndroidBackButtonSubscriptionHolder>();
        engine.Frame();
    }
    // Key down and key up fall in separate frames, so the router sees a whole stroke and two calls
    // count as two presses.
    void PressBack() {
        input.Queue({InputEvent::Type::KeyDown, {}, 0, Key::Back});
        engine.Frame();
        input.Queue({InputEvent::Type::KeyUp, {}, 0, Key::Back});
        engine.Frame();
    }
    BackAction Record(const std::string& name) {
        // The name is captured by copy because the action runs long after the argument is gone.
        return BackAction([this, name] { ran.push_back(name); });
    }
};
}  // namespace

TEST_F(BackButtonTest, CurrentThenPendingThenNothing) {
    PressBack();
    EXPECT_TRUE(ran.empty());
    router->SubscribeOnBackButton(Record("A"));
    router->PendingOnBackButton(Record("B"));
    PressBack();
    PressBack();
    // The first press runs A and lets B take its place, the second runs B, and this third one
    // finds nothing left, so the list stays at two entries.
    PressBack();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
}

TEST_F(BackButtonTest, ReleaseWithoutPendingClearsAndActionSetByTheActionIsReplaced) {
    router->SubscribeOnBackButton(Record("A"));
    router->UnsubscribeOnBackButton();
    PressBack();
    EXPECT_TRUE(ran.empty());

    // An action that subscribes a new one: the release after it clears it again.
    router->SubscribeOnBackButton(BackAction([this] {
        ran.push_back("opener");
        router->SubscribeOnBackButton(Record("inner"));
    }));
    PressBack();
    PressBack();
    EXPECT_EQ(ran, (std::vector<std::string>{"opener"}));
}

TEST_F(BackButtonTest, ActionOfADestroyedScreenCountsAsNone) {
    Object& screen = engine.CreateObject("menu page");
    // The second argument ties the action to the screen object, which is what lets the router tell
    // that its owner is gone.
    router->SubscribeOnBackButton(BackAction([this] { ran.push_back("gone"); }, screen));
    router->PendingOnBackButton(BackAction([this] { ran.push_back("also gone"); }, screen));
    engine.Destroy(screen);
    engine.Frame();
    PressBack();
    EXPECT_TRUE(ran.empty());
}

TEST_F(BackButtonTest, SecondRouterRemovesItselfAndTheFirstSurvivesSceneChanges) {
    engine.scenes().Register(
        "Next", [] { CreateObject("router2").AddComponent<AndroidBackButtonSubscriptionHolder>(); });
    router->SubscribeOnBackButton(Record("kept"));
    engine.scenes().LoadScene("Next");
    // The frames let the scene change go through and the duplicate router remove itself before the
    // instances are counted.
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(AndroidBackButtonSubscriptionHolder::Instance(), router);
    EXPECT_EQ(engine.FindObjectsOfType<AndroidBackButtonSubscriptionHolder>().size(), 1u);
    PressBack();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(AndroidBackButtonSubscriptionHolder::WatchesBackKey("iOS"));
    EXPECT_TRUE(AndroidBackButtonSubscriptionHolder::WatchesBackKey("Android"));
}
