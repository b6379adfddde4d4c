/*
 * Drives coroutine routines on a component through hand-stepped engine frames and checks in which
 * frame, and in what order, each one resumes. The routines append a word or a frame number to a
 * log, and the tests compare that log after a known number of Frame() calls. The fixture makes a
 * fresh engine with one component and runs a frame before the test body. Stopping by name,
 * deactivating, destroying and throwing are checked as ways for a routine to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
struct Waiter : Behaviour<Waiter> {
    std::vector<std::string> log;
    bool flag = false;

    Routine GameWait(double s) {
        co_await Wait(s);
        log.push_back("game");
    }
    Routine RealWait(double s) {
        co_await WaitRealtime(s);
        log.push_back("real");
    }
    // The lambda reads the flag through this at each poll, so a test can set the flag between
    // frames and see the routine go on.
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await EndOfFrame();
        log.push_back("eof");
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Failing() {
        co_await NextFrame();
        throw std::runtime_error("broken routine");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Waiter* w = nullptr;
    void SetUp() override {
        w = &engine.CreateObject("w").AddComponent<Waiter>();
        // The component goes through one frame first, so the frames counted in a test start after
        // its setup.
        engine.Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
};
}  // namespace

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    // Both routines are already waiting when the scale drops to 0, so the scale has to act on
    // running waits too.
    w->StartRoutine("g", w->GameWait(0.5));
    w->StartRoutine("r", w->RealWait(0.5));
    Time::SetTimeScale(0);
    Frames(60);  // one second of real time
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // Half a second is 30 frames at 60 a second. After 29 the game wait must still hold, and two
    // more take it past the end even if rounding costs a frame.
    Frames(29);
    EXPECT_EQ(w->log.size(), 1u);
    Frames(2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, WaitUntilNextFrameAndEndOfFrame) {
    w->StartRoutine("u", w->Until());
    w->StartRoutine("f", w->Frames());
    // StartRoutine runs the body up to its first co_await at once, so "f0" is logged before any
    // frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0"}));
    engine.Frame();
    // EndOfFrame resumes within the frame that NextFrame resumed in, so one Frame() call logs both
    // words.
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1", "eof"}));
    w->flag = true;
    engine.Frame();
    EXPECT_EQ(w->log.back(), "until");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    w->StartRoutine("o", w->Outer());
    EXPECT_EQ(w->log, (std::vector<std::string>{"inner-start"}));
    engine.Frame();
    // The caller goes on in the frame in which the inner routine ends, without losing another one.
    EXPECT_EQ(w->log, (std::vector<std::string>{"inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, StopByNameAndStopWithTheObject) {
    w->StartRoutine("tick", w->Forever());
    Frames(3);
    // The loop waits before it logs, so starting adds nothing and three frames give exactly three
    // ticks.
    EXPECT_EQ(w->log.size(), 3u);
    EXPECT_TRUE(w->IsRoutineRunning("tick"));
    w->StopRoutine("tick");
    Frames(3);
    EXPECT_EQ(w->log.size(), 3u);
    EXPECT_FALSE(w->IsRoutineRunning("tick"));

    w->StartRoutine("tick", w->Forever());
    w->gameObject().SetActive(false);
    w->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(w->log.size(), 3u);  // deactivation ended it

    w->StartRoutine("tick", w->Forever());
    // After Destroy only the Ref can be asked, because w is a plain pointer that nothing resets.
    Ref<Waiter> ref = w;
    engine.Destroy(w->gameObject());
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, AFailingRoutineEndsAndOthersGoOn) {
    w->StartRoutine("bad", w->Failing());
    w->StartRoutine("tick", w->Forever());
    Frames(2);
    EXPECT_FALSE(w->IsRoutineRunning("bad"));
    // Two ticks in two frames: the throw in the first frame did not cost the other routine its
    // step.
    EXPECT_EQ(w->log.size(), 2u);
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
    w->gameObject().SetActive(false);
    w->StartRoutine("tick", w->Forever());
    EXPECT_FALSE(w->IsRoutineRunning("tick"));
}

namespace {
// Starts its routine from its first Update, before that frame's routines are stepped.
struct ZeroWaits : Behaviour<ZeroWaits> {
    std::vector<long long> frames;      // the frame each step of the routine ran in
    std::vector<long long> realFrames;  // the same for one that waits in real time first
    bool started = false;
    void Update() override {
        // Update runs again in later frames, and without this guard each would start both routines
        // anew.
        if (started) return;
        started = true;
        StartRoutine("zero", Run());
        StartRoutine("real", RealFirst());
    }
    Routine RealFirst() {
        realFrames.push_back(Time::frameCount());
        co_await WaitRealtime(0);
        realFrames.push_back(Time::frameCount());
    }
    Routine Run() {
        frames.push_back(Time::frameCount());
        co_await Wait(0);
        frames.push_back(Time::frameCount());
        co_await WaitRealtime(0);
        frames.push_back(Time::frameCount());
        co_await NextFrame();
        frames.push_back(Time::frameCount());
        co_await Wait(0);
        frames.push_back(Time::frameCount());
    }
};
}  // namespace

TEST_F(RoutineTest, AWaitOfZeroResumesOnTheNextFrameNeverInTheSameOne) {
    ZeroWaits& z = engine.CreateObject("z").AddComponent<ZeroWaits>();
    Frames(8);
    // One entry from the start and one after each of the four waits. The size is asserted first
    // because the loop indexes the entries.
    ASSERT_EQ(z.frames.size(), 5u);
    for (size_t i = 1; i < z.frames.size(); ++i) EXPECT_EQ(z.frames[i], z.frames[i - 1] + 1) << "step " << i;
    ASSERT_EQ(z.realFrames.size(), 2u);
    EXPECT_EQ(z.realFrames[1], z.realFrames[0] + 1);
    // Started outside a frame, a zero wait resumes in the next one.
    w->StartRoutine("g", w->GameWait(0));
    w->StartRoutine("r", w->RealWait(0));
    EXPECT_TRUE(w->log.empty());
    engine.Frame();
    EXPECT_EQ(w->log, (std::vector<std::string>{"game", "real"}));
}
