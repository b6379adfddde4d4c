/*
 * Pins down when components receive their callbacks and in what order. Recorder components append
 * their id and the callback's name to one shared list, and the tests compare that list after
 * stepping the engine frame by frame. Enabling and waking show up as soon as an object or
 * component is switched, Start and the updates only inside a frame, and removal at a frame's end.
 * Tests often clear the list after the setup, so that only the calls under examination remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Shared by the components below, which makes the order of calls across objects visible. The
// fixture empties it before a test, but a test with several phases has to clear it between them.
std::vector<std::string> g_calls;

// Logs its callbacks as "id.Callback", for instance "a.Awake"; the two notifications with a flag
// add 1 or 0, as in "on.Focus0".
struct Recorder : Behaviour<Recorder> {
    std::string id;
    explicit Recorder(std::string name = "r") : id(std::move(name)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_calls.push_back(id + ".Focus" + (f ? "1" : "0")); }
    void OnApplicationPause(bool p) override { g_calls.push_back(id + ".Pause" + (p ? "1" : "0")); }
    void OnApplicationQuit() override { g_calls.push_back(id + ".Quit"); }
};

struct Thrower : Behaviour<Thrower> {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count also includes calls that fail.
        ++updates;
        throw std::runtime_error("boom");
    }
};

// GoogleTest builds a new fixture for every test, so the engine starts out without objects from an
// earlier one.
class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};
}  // namespace

TEST_F(LifecycleTest, OneFrameRunsCallbacksInOrder) {
    Object& o = engine.CreateObject("a");
    o.AddComponent<Recorder>("a");
    // Both calls arrive while the component is being added, before any frame has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    engine.Frame();  // first frame: no fixed step yet (zero time elapsed)
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    engine.Frame();  // 1/60 s: no full 0.02 s step
    engine.Frame();  // 2/60 s: one step
    // The two frames add up to 0.0333 s, which is enough for one 0.02 s step, and that step comes
    // before the second frame's Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationPropagatesToChildren) {
    Object& parent = engine.CreateObject("p");
    Object& child = engine.CreateObject("c", &parent.transform());
    parent.AddComponent<Recorder>("p");
    child.AddComponent<Recorder>("c");
    engine.Frame();
    g_calls.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // A child's own switch is separate from its parent's: it still reads as on while the child is
    // inactive in the hierarchy.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    g_calls.clear();
    engine.Frame();
    EXPECT_TRUE(g_calls.empty());

    // With its own switch off, the child stays silent when the parent comes back, so only the
    // parent logs OnEnable.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenActivated) {
    Object& o = engine.CreateObject("late");
    o.SetActive(false);
    o.AddComponent<Recorder>("late");
    engine.Frame();
    // Neither adding the component nor running a frame wakes it while its object is inactive.
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    engine.Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                                 "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRemovesAtEndOfFrameAndHandlesReadEmpty) {
    Object& o = engine.CreateObject("doomed");
    Recorder& r = o.AddComponent<Recorder>("d");
    // Refs are taken before the Destroy to show that they turn empty by themselves once their
    // target is removed.
    Ref<Object> objectRef = o;
    Ref<Recorder> componentRef = r;
    engine.Frame();
    g_calls.clear();

    engine.Destroy(o);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    engine.Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.get(), nullptr);
    // Once destroyed, an object gets no further updates, only its farewell callbacks.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentRemovesItsChildren) {
    Object& p = engine.CreateObject("p");
    Object& c = engine.CreateObject("c", &p.transform());
    Ref<Object> child = c;
    engine.Destroy(p);
    engine.Frame();
    EXPECT_FALSE(child);
    // The count drops to zero only if the child went along with the parent.
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsAwake) {
    Object& o = engine.CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>("x");
    engine.Frame();
    g_calls.clear();
    r.SetEnabled(false);
    engine.Frame();
    // The component had already awoken in the first frame's setup; switching it off logs OnDisable
    // and nothing from the frame after it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.OnDisable"}));
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveObjects) {
    engine.CreateObject("on").AddComponent<Recorder>("on");
    Object& off = engine.CreateObject("off");
    off.AddComponent<Recorder>("off");
    off.SetActive(false);
    // Drops the waking calls and the OnDisable from the setup, leaving just the notifications.
    g_calls.clear();
    engine.NotifyFocus(false);
    engine.NotifyPause(true);
    engine.NotifyQuit();
    // A second quit must not be passed on: the expected list holds a single Quit.
    engine.NotifyQuit();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"on.Focus0", "on.Pause1", "on.Quit"}));
}

TEST_F(LifecycleTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Object& o = engine.CreateObject("bad");
    Thrower& t = o.AddComponent<Thrower>();
    // Added behind the throwing component on the same object, so its Update shows that the pass
    // continued past the exception.
    o.AddComponent<Recorder>("after");
    engine.Frame();
    engine.Frame();
    // Two updates in two frames: a component that throws is called again in the next frame.
    EXPECT_EQ(t.updates, 2);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "after.Update"), g_calls.end());
}

TEST_F(LifecycleTest, TransformHierarchyOrderAndWorldPose) {
    Object& root = engine.CreateObject("root");
    root.transform().SetPosition({10, 0, 0});
    root.transform().SetRotation(math::Yaw(90));
    Object& a = engine.CreateObject("a", &root.transform());
    Object& b = engine.CreateObject("b", &root.transform());
    Object& c = engine.CreateObject("c", &root.transform());
    // Moving c to the front gives c, a, b, which puts a at index 1. Moving b to the front then
    // gives b, c, a.
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(&root.transform().GetChild(0), &c.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0).gameObject().name(), "b");

    a.transform().SetLocalPosition({0, 0, 1});  // one unit ahead of a parent facing +x
    // Yaw(90) turns the local offset (0, 0, 1) into (1, 0, 0), which added to the root at (10, 0,
    // 0) makes x = 11 and z = 0.
    const Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Passing true keeps the world pose when the parent goes away, so position and heading must
    // read the same as before.
    a.transform().SetParent(nullptr, true);
    EXPECT_NEAR(a.transform().position().x, 11, 1e-5);
    EXPECT_NEAR(a.transform().forward().x, 1, 1e-5);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Object& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    Object& runner = engine.CreateObject("runner");
    Object& child = engine.CreateObject("child", &runner.transform());
    child.AddComponent<Recorder>("c");
    engine.Frame();
    g_calls.clear();

    // Moves the whole branch under an inactive object without touching any active switch.
    runner.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    engine.Frame();
    // The exact list also proves that the frame ran no update on the hidden component.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    g_calls.clear();

    runner.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
    // OnEnable comes with the reparenting itself, and there is no second Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnEnable"}));
    engine.Frame();
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "c.Update"), g_calls.end());
}

TEST_F(LifecycleTest, AnObjectMovedUnderADestroyedParentGoesWithIt) {
    Object& doomed = engine.CreateObject("doomed");
    Object& mover = engine.CreateObject("mover");
    mover.AddComponent<Recorder>("m");
    engine.Frame();
    g_calls.clear();
    engine.Destroy(doomed);
    // The set of objects to remove can't be settled when Destroy is called; children gained later
    // in the same frame belong to it as well.
    mover.transform().SetParent(&doomed.transform());  // same frame, after the Destroy
    Ref<Object> moved = &mover;
    engine.Frame();
    EXPECT_FALSE(moved);
    EXPECT_EQ(engine.Find("mover"), nullptr);
    ASSERT_FALSE(g_calls.empty());
    // OnDestroy has to be the last call, whatever else the frame still logged.
    EXPECT_EQ(g_calls.back(), "m.OnDestroy");
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "m.OnDisable"), g_calls.end());
}

TEST_F(LifecycleTest, ADisabledComponentGetsStartOnlyOnceEnabled) {
    struct Case {
        const char* name;
        bool objectStartsInactive;
    };
    for (const Case& c :
         {Case{"disabled on an active object", false}, Case{"disabled while inactive", true}}) {
        SCOPED_TRACE(c.name);
        Object& o = engine.CreateObject(c.name);
        if (c.objectStartsInactive) o.SetActive(false);
        Recorder& r = o.AddComponent<Recorder>("x");
        r.SetEnabled(false);
        // The object wakes while its component is already disabled, a different route to the same
        // state as in the first case.
        if (c.objectStartsInactive) o.SetActive(true);
        g_calls.clear();
        // Several frames, so a Start that was merely late would show up too.
        for (int i = 0; i < 5; ++i) engine.Frame();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "x.Start"), 0);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "x.Update"), 0);
        r.SetEnabled(true);
        for (int i = 0; i < 3; ++i) engine.Frame();
        // Switching off and on again must not bring a second Start, hence the count of exactly one
        // below.
        r.SetEnabled(false);
        r.SetEnabled(true);
        engine.Frame();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "x.Start"), 1);
        const auto start = std::find(g_calls.begin(), g_calls.end(), "x.Start");
        const auto firstUpdate = std::find_if(g_calls.begin(), g_calls.end(), [](const std::string& s) {
            // Either kind of update may come first, depending on whether a fixed step falls due in
            // that frame.
            return s == "x.Update" || s == "x.FixedUpdate";
        });
        EXPECT_LT(start, firstUpdate) << "Start comes before the first update";
        // Both cases name their recorder "x", so the first one has to be gone before the second
        // starts counting.
        engine.Destroy(o);
        engine.Frame();
    }
}

namespace {
struct StepCounter : Behaviour<StepCounter> {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
}  // namespace

TEST(FixedSteps, ALongFrameCatchesUpAtMostAThirdOfASecondAndTwentyStepsAndDropsTheRest) {
    struct Case {
        const char* name;
        double frameTime;
        float timeScale;
        int steps;  // in one such frame
    };
    const Case cases[] = {
        {"a tenth of a second", 0.1, 1, 5},
        {"a second counts as a third", 1.0, 1, 16},
        {"a fast clock stops at twenty steps", 1.0, 4, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(EngineConfig{true, c.frameTime, 1});
        StepCounter& counter = engine.CreateObject("c").AddComponent<StepCounter>();
        engine.Frame();  // the first frame takes no time
        Time::SetTimeScale(c.timeScale);
        // Reset so that only the one long frame is counted.
        counter.steps = 0;
        engine.Frame();
        EXPECT_EQ(counter.steps, c.steps);
        // The cut to a third of a second shows in the unscaled delta as well, before any time
        // scale applies.
        EXPECT_NEAR(Time::unscaledDeltaTime(), std::min(c.frameTime, 1.0 / 3.0), 1e-6);
        // What was not stepped is not carried: a stopped clock runs no steps at all.
        Time::SetTimeScale(0);
        // In the fast case 46 whole steps were left over; had they been kept, they would run here
        // even with the clock stopped.
        counter.steps = 0;
        engine.Frame();
        EXPECT_EQ(counter.steps, 0);
    }
}

namespace {
// Removes itself while waking, as one-shot scenery does.
struct SelfRemover : Behaviour<SelfRemover> {
    // Asks for removal from inside its own waking; the component stays in place until the frame
    // ends.
    void Awake() override { Destroy(*this); }
    void Start() override { g_calls.push_back("remover.Start"); }
};

// Shows `target` during its update, after this frame's starts have run.
struct LateActivator : Behaviour<LateActivator> {
    // A Ref, so the check in Update reads empty once the target has been removed.
    Ref<Object> target;
    void Update() override {
        if (target && !target->activeSelf()) target->SetActive(true);
    }
};
}  // namespace

TEST_F(LifecycleTest, AComponentRemovedBeforeItsFirstStartNeverStarts) {
    Object& scenery = engine.CreateObject("scenery");
    scenery.SetActive(false);
    scenery.AddComponent<SelfRemover>();
    // A child of the inactive scenery, so its recorder wakes together with the scenery but has not
    // had its Start when that frame ends.
    Object& doomed = engine.CreateObject("doomed", &scenery.transform());
    doomed.AddComponent<Recorder>("doomed");
    engine.CreateObject("activator").AddComponent<LateActivator>().target = scenery;
    engine.Frame();  // woken and removed in an update, freed at the frame's end
    // Destroyed between waking and the next frame, where its Start would have been due.
    Destroy(doomed);
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(scenery.GetComponent<SelfRemover>(), nullptr);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "remover.Start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "doomed.Start"), 0);
}

// Switches another component off, or back on, from its own Update.
struct Switcher : Behaviour<Switcher> {
    // A plain pointer that doesn't notice removal: the target has to outlive this component's
    // updates or be set to null first.
    Component* target = nullptr;
    bool on = false;
    void Update() override {
        g_calls.push_back("switch");
        if (target) target->SetEnabled(on);
    }
};

TEST_F(LifecycleTest, UpdateReachesEachEnabledComponentOnceInSceneOrder) {
    Object& a = engine.CreateObject("a");
    Object& b = engine.CreateObject("b");
    Object& c = engine.CreateObject("c", &b.transform());
    a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    c.AddComponent<Recorder>("c");
    // Update follows the order of creation, so moving an object elsewhere in the hierarchy must
    // not change its turn.
    a.transform().SetParent(
        &c.transform());  // the hierarchy now reads b, c, a; the scene order stays a, b, c
    Object& hidden = engine.CreateObject("hidden");
    hidden.AddComponent<Recorder>("h");
    hidden.SetActive(false);
    engine.Frame();
    g_calls.clear();
    engine.Frame();
    std::vector<std::string> updates;
    // The dot in the suffix matters: "a.FixedUpdate" and "a.LateUpdate" end in "Update" too, but
    // not in ".Update". The length check keeps the subtraction from wrapping around.
    for (const std::string& call : g_calls)
        if (call.size() > 7 && call.compare(call.size() - 7, 7, ".Update") == 0) updates.push_back(call);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(LifecycleTest, AComponentSwitchedOffDuringUpdateIsSkippedAndOneSwitchedOnWaitsAFrame) {
    Object& o = engine.CreateObject("o");
    // Created before the recorder's object, so the switch has its turn first in the update pass.
    auto& first = o.AddComponent<Switcher>();
    auto& later = engine.CreateObject("later").AddComponent<Recorder>("l");
    first.target = &later;
    engine.Frame();  // Start for both; the switch turns `later` off before its Update
    g_calls.clear();
    engine.Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "l.Update"), 0);
    first.on = true;  // on again from the switch's Update, before its own turn in the pass
    g_calls.clear();
    engine.Frame();
    // Enabling takes effect at once, even in the middle of a pass; only the Update has to wait.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "l.OnEnable"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "l.Update"), 0) << "joined during the pass";
    // With no target the switch does nothing more, and the recorder simply takes part in the next
    // pass.
    first.target = nullptr;
    g_calls.clear();
    engine.Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "l.Update"), 1);
}
