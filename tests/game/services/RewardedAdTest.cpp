/*
 * Follows a rewarded ad from the request to the reward. ShowRewardedVideoAd starts a break, the
 * frame loop delivers what happens to it, and the facade logs that and runs the action in the
 * static SubscribedOnRewardDelegate. A test sets the action, asks for the ad, runs frames and then
 * looks at two records: ran for the actions and logged for the messages. Without frames after a
 * call neither record changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/services/ServicesFixture.h"

namespace tapway {
namespace {

using engine::log::Level;

// Has to stay above the texts below: constants in one source file are initialised in order, and
// those are built from it.
const std::string kId = "tapway-rewarded-break";
const std::string kDisplayed = "Displayed Rewarded Ad :: Ad Unit ID = " + kId;
const std::string kClosed = "Closed Rewarded Ad :: Ad Unit ID = " + kId;
const std::string kClicked = "Clicked Rewarded Ad :: Ad Unit ID = " + kId;

class RewardedAdTest : public testing::ServicesFixture {
  protected:
    std::vector<std::string> ran;
    // The name is captured by value because the action runs long after the argument is gone.
    OstrelStudiosManager::SubctribeOnAdReward Record(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
    // The extra 0.2 seconds are 12 frames at 60 a second, room for the last callbacks after the
    // countdown ends.
    void WatchToTheEnd() { RunSeconds(Kit().breakSeconds + 0.2); }
};

TEST_F(RewardedAdTest, TwoAdsWatchedInARowRunTheSameActionTwice) {
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("slow motion");
    services->ShowRewardedVideoAd();
    WatchToTheEnd();
    // The action is not set again, so this also checks that paying out leaves it in place.
    services->ShowRewardedVideoAd();
    WatchToTheEnd();
    EXPECT_EQ(ran, (std::vector<std::string>{"slow motion", "slow motion"}));
    // The exact list shows the order and that the reward adds no information line of its own.
    EXPECT_EQ(Lines(Level::Info), (std::vector<std::string>{kDisplayed, kClosed, kDisplayed, kClosed}));
    EXPECT_TRUE(Lines(Level::Error).empty());
}

TEST_F(RewardedAdTest, TheNewestActionWhenTheRewardArrivesIsTheOneThatRuns) {
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("start screen");
    services->ShowRewardedVideoAd();
    RunSeconds(1);
    // Replaced one second into the break: the delegate is read when the reward arrives, not when
    // the ad is requested.
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("failed screen");
    WatchToTheEnd();
    EXPECT_EQ(ran, (std::vector<std::string>{"failed screen"}));
}

TEST_F(RewardedAdTest, ARewardWithNoActionDoesNothing) {
    services->ShowRewardedVideoAd();
    WatchToTheEnd();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Lines(Level::Info), (std::vector<std::string>{kDisplayed, kClosed}));
}

TEST_F(RewardedAdTest, AnActionOfADestroyedScreenCountsAsNone) {
    engine::Object& screen = engine->CreateObject("LevelFailedPopup");
    // The second value ties the action to the screen. The lambda captures the test, which is still
    // alive, so it is the destroyed screen that keeps the action from running.
    OstrelStudiosManager::SubscribedOnRewardDelegate = {[this] { ran.push_back("gone"); }, screen};
    services->ShowRewardedVideoAd();
    RunSeconds(1);
    engine->Destroy(screen);
    WatchToTheEnd();
    EXPECT_TRUE(ran.empty());
}

TEST_F(RewardedAdTest, ClosingTheBreakEarlyReportsHiddenAndNoReward) {
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("reward");
    services->ShowRewardedVideoAd();
    RunSeconds(1);
    Kit().ClickBreak();
    Kit().CloseBreak();
    // The break counts as gone as soon as CloseBreak returns, while the closed message waits for a
    // later frame.
    EXPECT_FALSE(ostrelKit::Ads::IsShowing());
    WatchToTheEnd();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Lines(Level::Info), (std::vector<std::string>{kDisplayed, kClicked, kClosed}));
}

TEST_F(RewardedAdTest, FailuresAreLoggedWithTheirCodeAndRunNothing) {
    struct Case {
        const char* name;
        bool online;
        bool alreadyShowing;
        int code;
    };
    // The offline case fails with no break at all; the other fails while an earlier break goes on,
    // so the two end differently.
    for (const Case c : {Case{"offline", false, false, ostrelKit::Ads::kNoConnection},
                         Case{"already showing", true, true, ostrelKit::Ads::kAlreadyShowing}}) {
        SCOPED_TRACE(c.name);
        logged.clear();
        ran.clear();
        testing::Online() = c.online;
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        // Opens the break that the second request will collide with. The delegate is empty at this
        // point, and the action set next serves whichever reward comes.
        if (c.alreadyShowing) services->ShowRewardedVideoAd();
        OstrelStudiosManager::SubscribedOnRewardDelegate = Record("reward");
        services->ShowRewardedVideoAd();
        // One frame delivers the failure. In the second case it also reports the first break as
        // displayed, which is why just the errors are compared.
        engine->Frame();
        EXPECT_EQ(Lines(Level::Error),
                  (std::vector<std::string>{"Failed To Display Rewarded Ad :: Error = " +
                                            std::to_string(c.code) + " :: Ad Unit ID = " + kId}));
        if (c.alreadyShowing) {
            // The break on screen still pays out, once.
            WatchToTheEnd();
            EXPECT_EQ(ran, (std::vector<std::string>{"reward"}));
        } else {
            EXPECT_FALSE(ostrelKit::Ads::IsShowing());
            WatchToTheEnd();
            EXPECT_TRUE(ran.empty());
        }
    }
}

TEST_F(RewardedAdTest, CallbacksArriveFromTheFrameLoopNeverInsideTheCall) {
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("reward");
    services->ShowRewardedVideoAd();
    // The break is already showing but nothing has been logged, so a caller can finish its own
    // work before a callback reaches it.
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(ostrelKit::Ads::IsShowing());
    engine->Frame();
    EXPECT_EQ(Lines(Level::Info), (std::vector<std::string>{kDisplayed}));
    Kit().CloseBreak();
    // Still the displayed line alone: closing, too, is reported from the next frame.
    EXPECT_EQ(Lines(Level::Info).size(), 1u);
    engine->Frame();
    EXPECT_EQ(Lines(Level::Info).size(), 2u);
}

// What the player sees: a countdown in real seconds, shown while the game clock is stopped.
class RecordingView : public ostrelKit::SponsoredBreakView {
  public:
    // The first entry is the full length passed to Open, followed by the values from
    // ShowRemaining.
    std::vector<float> remaining;
    int opened = 0, closed = 0;
    std::function<void()> close;
    void Open(float seconds, std::function<void()> onClose, std::function<void()>) override {
        ++opened;
        remaining.push_back(seconds);
        // Kept so that a test can press the view's close button by calling it.
        close = std::move(onClose);
    }
    void ShowRemaining(float seconds) override { remaining.push_back(seconds); }
    void Close() override { ++closed; }
};

TEST_F(RewardedAdTest, TheBreakCountsDownInRealTimeWhileTheGameIsPaused) {
    auto view = std::make_shared<RecordingView>();
    Kit().view = view;
    engine::Time::SetTimeScale(0);
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("reward");
    services->ShowRewardedVideoAd();
    const double shownAt = engine->clock().realtimeSinceStartup();
    engine->Frame();
    // The limit of 20 seconds makes a break that does not end fail the check below instead of
    // looping for good.
    while (ostrelKit::Ads::IsShowing() && engine->clock().realtimeSinceStartup() - shownAt < 20)
        engine->Frame();
    // The end falls on a frame boundary, so two frames, about 0.033 seconds, are allowed either
    // way.
    EXPECT_NEAR(engine->clock().realtimeSinceStartup() - shownAt, Kit().breakSeconds, 2.0 / 60.0);
    // The reward is delivered from the frame loop, so one more frame runs before ran is checked.
    engine->Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(view->opened, 1);
    EXPECT_EQ(view->closed, 1);
    ASSERT_GT(view->remaining.size(), 100u);
    // Sorted when read backwards means that the countdown does not rise: 3, 2, 2, 1 passes and 2,
    // 3 does not.
    EXPECT_TRUE(std::is_sorted(view->remaining.rbegin(), view->remaining.rend()));
    EXPECT_LT(view->remaining.back(), 0.05f);
    // The time scale is set through a static call and the fixture does not restore it.
    engine::Time::SetTimeScale(1);
}

TEST_F(RewardedAdTest, TheViewsCloseButtonEndsTheBreakWithoutReward) {
    auto view = std::make_shared<RecordingView>();
    Kit().view = view;
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("reward");
    services->ShowRewardedVideoAd();
    RunSeconds(2);
    // Calling an empty std::function throws, so the test stops here if Open was not reached.
    ASSERT_TRUE(view->close);
    view->close();
    WatchToTheEnd();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(view->closed, 1);
}

TEST_F(RewardedAdTest, TheFacadeIsASingletonThatSurvivesSceneChanges) {
    engine->scenes().Register("MainMenu", [] {
        // Loading the scene builds a second facade. After two frames the duplicate is gone and the
        // first one, from before the load, is still the instance.
        engine::CreateObject("OstrelStudiosManager").AddComponent<OstrelStudiosManager>();
    });
    ASSERT_TRUE(engine->scenes().LoadScene("MainMenu"));
    engine->Frame();
    engine->Frame();
    EXPECT_EQ(OstrelStudiosManager::Instance(), services);
    EXPECT_EQ(engine->FindObjectsOfType<OstrelStudiosManager>().size(), 1u);
    OstrelStudiosManager::SubscribedOnRewardDelegate = Record("reward");
    OstrelStudiosManager::Instance()->ShowRewardedVideoAd();
    WatchToTheEnd();
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(RewardedAdTest, AskingBeforeTheFacadeStartedShowsNothing) {
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    auto& early = engine->CreateObject("OstrelStudiosManager").AddComponent<OstrelStudiosManager>();
    // No frame has run since the component was added. The request ends in one error and no break,
    // and it is not kept for later.
    early.ShowRewardedVideoAd();  // before its Start
    engine->Frame();
    EXPECT_EQ(Lines(Level::Error).size(), 1u);
    EXPECT_FALSE(ostrelKit::Ads::IsShowing());
}

// A screen's slow-motion offer, as the start and failed screens make it.
class SlowMotionOffer : public engine::Behaviour<SlowMotionOffer> {
  public:
    bool slowMotion = false;
    void OnWatchAdButton() {
        // Tied to its own object because the action writes to this component, which may be
        // destroyed before the reward arrives.
        OstrelStudiosManager::SubscribedOnRewardDelegate = {[this] { slowMotion = true; }, gameObject()};
        OstrelStudiosManager::Instance()->ShowRewardedVideoAd();
    }
};

TEST_F(RewardedAdTest, ASlowMotionOfferOnAPausedScreenPlaysTheBreakAndGrantsSlowMotion) {
    auto& offer = engine->CreateObject("LevelFailedPopup").AddComponent<SlowMotionOffer>();
    engine::Time::SetTimeScale(0);
    // Stops the game clock for a second before the offer, as on a paused screen.
    RunSeconds(1);
    offer.OnWatchAdButton();
    RunSeconds(1);
    EXPECT_FALSE(offer.slowMotion);
    WatchToTheEnd();
    EXPECT_TRUE(offer.slowMotion);
    const auto lines = FileLines();
    // The whole offer leaves a single analytics line, the ad impression.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"name\":\"AdImpression\""), std::string::npos) << lines[0];
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace tapway
