/*
 * Runs tweens frame by frame and checks the values they write, when they finish and whether their
 * callbacks run. A tween is started on a target and given its ease, delay, loop or clock by
 * chained calls; the runner then advances it as frames pass. Frames are a sixtieth of a second, so
 * durations turn into exact frame counts: 0.5 s is 30 frames. The setup uses up the first frame,
 * without which these counts would be one step short.
 */
#include <string>

#include "UiTestSupport.h"

namespace uitest {
namespace {

struct TweenTest : UiFixture {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    void SetUp() override {
        canvas = &NewCanvas();
        group = &canvas->gameObject().AddComponent<CanvasGroup>();
        Frames(1);  // the engine's first frame has no length
    }
};

TEST(Easing, EveryEaseRunsFromZeroToOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack,
                   Ease::InOutSine}) {
        SCOPED_TRACE(int(e));
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6f);
    }
    EXPECT_NEAR(EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    // 1 - (1 - 0.5)^3 = 0.875; the move test below relies on the same value.
    EXPECT_NEAR(EaseValue(Ease::OutCubic, 0.5f), 0.875f, 1e-6f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // the pop overshoots
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
}

TEST_F(TweenTest, GameTimeTweensFreezeAtTimeScaleZeroAndRealTimeTweensRun) {
    CanvasGroup& real = CreateUiObject("Real", canvas->gameObject()).AddComponent<CanvasGroup>();
    int gameDone = 0, realDone = 0;
    tween::Alpha(*group, 0, 0.5f).OnComplete([&] { ++gameDone; });
    tween::Alpha(real, 0, 0.5f).SetRealTime().OnComplete([&] { ++realDone; });
    Frames(15);  // a quarter second at 60 frames a second
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(real.alpha, 0.5f, 1e-4f);

    engine.clock().SetTimeScale(0);
    // The real-time tween has now had 30 frames and ends, while the other one waits at the half it
    // had reached.
    Frames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_EQ(real.alpha, 0);
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(gameDone, 0);

    engine.clock().SetTimeScale(1);
    Frames(15);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(gameDone, 1);
    // Extra frames show that a finished tween does not call back again and has left the runner.
    Frames(5);
    EXPECT_EQ(gameDone, 1);
    EXPECT_EQ(TweenRunner::Get()->count(), 0u);
}

TEST_F(TweenTest, HalfGameSpeedDoublesTheDuration) {
    engine.clock().SetTimeScale(0.5);
    int done = 0;
    tween::Alpha(*group, 0, 0.5f).OnComplete([&] { ++done; });
    // 0.5 s at half speed takes one real second, or 60 frames, so frame 59 is the last one before
    // the end.
    Frames(59);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, MoveScaleAndSizeReachTheirTargetsWithTheirEasing) {
    Object& o = CreateUiObject("Star", canvas->gameObject());
    RectTransform& rt = RectOf(o);
    rt.anchoredPosition = {0, 100};
    tween::Move(rt, {0, 1100}, 1.0f).SetEase(Ease::OutCubic);
    tween::Scale(o, {2, 2, 1}, 1.0f).SetEase(Ease::OutBack);
    tween::Size(rt, {300, 300}, 1.0f);
    Frames(30);
    EXPECT_NEAR(rt.anchoredPosition.y, 100 + 1000 * 0.875f, 0.5f);
    // Half way from the starting size of 100 to 300.
    EXPECT_NEAR(rt.sizeDelta.x, 200, 0.5f);
    // The overshoot is gone by the last frame, so the largest scale is collected on the way.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, o.transform().localScale().x);
    }
    EXPECT_GT(peak, 2.0f);
    EXPECT_EQ(rt.anchoredPosition, Vec2(0, 1100));
    EXPECT_EQ(o.transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(rt.sizeDelta, Vec2(300, 300));
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenTheTweenBegins) {
    tween::Alpha(*group, 0, 0.5f).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(group->alpha, 1);
    group->alpha = 0.8f;  // changed during the delay
    Frames(15);
    Frames(15);
    // 30 frames of delay and 15 of fading: half way from 0.8 to 0 is 0.4. A start value read at
    // creation would give 0.5.
    EXPECT_NEAR(group->alpha, 0.4f, 1e-3f);
}

TEST_F(TweenTest, KillingOrDestroyingTheTargetEndsTheTweenWithoutItsCallback) {
    Image& img = Box(canvas->gameObject(), "Img", {{0, 0}, {10, 10}});
    int done = 0;
    tween::Alpha(img, 0, 1).OnComplete([&] { ++done; });
    Tween t = tween::Alpha(*group, 0, 1).OnComplete([&] { ++done; });
    Frames(10);
    EXPECT_TRUE(t.active());
    TweenRunner::Get()->KillAll(*group);
    EXPECT_FALSE(t.active());
    engine.Destroy(img.gameObject());
    // More than the 60 frames either tween needed, so a survivor would have called back by now.
    Frames(70);
    EXPECT_EQ(done, 0);
    // Killing leaves the alpha where it was, neither put back to 1 nor moved on to 0.
    EXPECT_LT(group->alpha, 1);
    EXPECT_GT(group->alpha, 0);
    EXPECT_EQ(TweenRunner::Get()->count(), 0u);
}

TEST_F(TweenTest, APingPongLoopGoesBackAndForthUntilKilled) {
    Object& bar = CreateUiObject("Bar", canvas->gameObject());
    // Starts outside the 0 to 1 range, so a callback that never ran would show.
    float value = -1;
    Tween t = tween::Value(bar, 0, 1, 0.5f, [&](float v) { value = v; }).SetLoop(Loop::PingPong);
    Frames(30);
    EXPECT_NEAR(value, 1, 1e-4f);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(value, 0, 1e-3f);
    t.Kill();
    // Still running, the loop would have climbed to about 0.33 by now.
    Frames(10);
    EXPECT_NEAR(value, 0, 1e-3f);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
    std::string order;
    // The second tween is started while the first is finishing, so the runner must accept new ones
    // during its own update. Both take 15 frames, which fits into the 40 below.
    tween::Alpha(*group, 0, 0.25f).OnComplete([&] {
        order += "faded ";
        tween::Alpha(*group, 1, 0.25f).OnComplete([&] { order += "back"; });
    });
    Frames(40);
    EXPECT_EQ(order, "faded back");
    EXPECT_EQ(group->alpha, 1);
}

}  // namespace
}  // namespace uitest
