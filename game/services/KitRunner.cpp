/*
 * Keeps one object alive across scenes that gives the kit its per-frame work: delivering queued
 * callbacks, flushing the analytics log and running the timed rewarded break. A break starts in
 * ShowRewarded, is timed by the Countdown routine and ends in EndBreak, either when the time is up
 * or early through CloseBreak. Results reach the request through Post, so its callbacks run from
 * Update and not inside the call that caused them.
 */
#include "game/services/KitRunner.h"

#include <algorithm>

#include "engine/core/CheckedAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiService.h"
#include "game/core/DataManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/SponsoredBreakPanel.h"

namespace tapway::ostrelKit {
namespace {

// The one reference that Find, Get and Awake share; a function-local static is created on first
// use.
engine::Ref<KitRunner>& LiveRunner() {
    static engine::Ref<KitRunner> runner;
    return runner;
}

double RealNow() { return engine::Engine::Get().clock().realtimeSinceStartup(); }

}  // namespace

// Looks up the runner without creating one; Get creates it when needed. Both return null when
// there is no engine.
KitRunner* KitRunner::Find() {
    if (!engine::Engine::TryGet()) return nullptr;
    return LiveRunner().get();
}

KitRunner* KitRunner::Get() {
    engine::Engine* engine = engine::Engine::TryGet();
    if (!engine) return nullptr;
    if (KitRunner* live = LiveRunner().get()) return live;
    engine::Object& object = engine->CreateObject("ostrelKit");
    engine->DontDestroyOnLoad(object);
    auto& runner = object.AddComponent<KitRunner>();
    LiveRunner() = runner;
    return &runner;
}

// The first runner to wake registers itself; a later one does not replace it.
void KitRunner::Awake() {
    if (!LiveRunner()) LiveRunner() = *this;
}

void KitRunner::Post(std::function<void()> callback) { posted_.push_back(std::move(callback)); }

void KitRunner::Update() {
    // Callbacks posted while these run wait for the next frame.
    auto due = std::move(posted_);
    // A moved-from vector has no guaranteed content, so it is emptied before callbacks can post
    // into it.
    posted_.clear();
    for (auto& callback : due) callback();
}

// Comes after the frame's Update, so events logged by posted callbacks can be written in the same
// frame.
void KitRunner::LateUpdate() { AnalyticsLog::Shared().Flush(); }
// A mobile system may end an app in the background without a quit call, so losing focus or pausing
// also writes the queue.
void KitRunner::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) AnalyticsLog::Shared().Flush();
}
void KitRunner::OnApplicationPause(bool paused) {
    if (paused) AnalyticsLog::Shared().Flush();
}
void KitRunner::OnApplicationQuit() { AnalyticsLog::Shared().Flush(); }
void KitRunner::OnDestroy() {
    AnalyticsLog::Shared().Flush();
    request_.reset();
}

float KitRunner::remaining() const { return showing() ? float(std::max(0.0, endsAt_ - RealNow())) : 0.0f; }

// Starts a break or refuses it. A null request is ignored; a refusal is posted like a success, so
// the caller is never called back before this returns.
void KitRunner::ShowRewarded(std::shared_ptr<ShowAdRequest> request, int levelNumber) {
    if (!request) return;
    const std::string id(Ads::kRewardedAdUnitId);
    // A second request fails on its own and leaves the running break untouched.
    if (showing()) {
        Post([request, id] { request->OnFailedToDisplay.Invoke(id, Ads::kAlreadyShowing); });
        return;
    }
    if (!DataManager::IsConectedToInternet()) {
        Post([request, id] { request->OnFailedToDisplay.Invoke(id, Ads::kNoConnection); });
        return;
    }
    request_ = request;
    endsAt_ = RealNow() + breakSeconds;
    // With a UI the break is shown full screen; headless runs go by the logic alone.
    if (!view && engine::ui::UiService::Get()) view = std::make_shared<SponsoredBreakPanel>();
    if (view)
        view->Open(breakSeconds, engine::CheckedAction(this, &KitRunner::CloseBreak),
                   engine::CheckedAction(this, &KitRunner::ClickBreak));
    // The lambda shares ownership of the request, which keeps it alive until delivery. It is
    // posted before the countdown starts, so OnDisplayed precedes OnHidden even for a break that
    // ends at once.
    Post([request, id, levelNumber] {
        if (request->sendAnalyticsEvents) {
            Analytics::LogEvent("AdImpression", {{"adUnitId", id},
                                                 {"adFormat", std::string("rewarded")},
                                                 {"levelNumber", std::int64_t(levelNumber)}});
        }
        request->OnDisplayed.Invoke(id);
    });
    StopRoutine("SponsoredBreak");
    StartRoutine("SponsoredBreak", Countdown());
}

// Running to the end is the only path that grants the reward.
engine::Routine KitRunner::Countdown() {
    // Real time: the break runs on while the game clock is stopped.
    while (RealNow() < endsAt_) {
        if (view) view->ShowRemaining(remaining());
        co_await engine::NextFrame();
    }
    EndBreak(true);
}

void KitRunner::CloseBreak() {
    if (!showing()) return;
    // The routine must stop first; left running, it would reach EndBreak again with no request to
    // report to.
    StopRoutine("SponsoredBreak");
    EndBreak(false);
}

void KitRunner::ClickBreak() {
    if (!showing()) return;
    // Reports the click only; the countdown goes on.
    Post([request = request_, id = std::string(Ads::kRewardedAdUnitId)] { request->OnClicked.Invoke(id); });
}

// Takes the request out of the runner and posts its outcome, with the reward, if earned, before
// OnHidden.
void KitRunner::EndBreak(bool rewarded) {
    auto request = std::move(request_);
    request_.reset();
    if (view) view->Close();
    const std::string id(Ads::kRewardedAdUnitId);
    Post([request, id, rewarded] {
        if (rewarded) request->OnReceivedReward.Invoke(id, Reward{"reward", 1});
        request->OnHidden.Invoke(id);
    });
}

}  // namespace tapway::ostrelKit
