/*
 * Keeps one rewarded request for the whole session and turns the game's level events into kit
 * events. Start builds the request, ShowRewardedVideoAd hands that same request to the kit each
 * time, and the reward comes back through a static handler that runs the action then held in
 * SubscribedOnRewardDelegate. That slot is shared by all callers, so a later assignment replaces
 * an earlier one.
 */
#include "game/services/OstrelStudiosManager.h"

#include "engine/core/Log.h"

namespace tapway {

OstrelStudiosManager::SubctribeOnAdReward OstrelStudiosManager::SubscribedOnRewardDelegate;

void OstrelStudiosManager::Awake() { ClaimInstance(*this); }

void OstrelStudiosManager::Start() {
    // Only the object that holds the singleton builds a request; on a duplicate it stays null.
    if (Instance() == this) BuildRewardedRequest();
}

void OstrelStudiosManager::BuildRewardedRequest() {
    // A fresh request each time: handlers are added with += and pile up, so building onto an old
    // one would run each of them twice.
    _ShowRewardedAdRequest = std::make_shared<ostrelKit::ShowAdRequest>();
    ostrelKit::ShowAdRequest& request = *_ShowRewardedAdRequest;
    request.OnDisplayed += [](const std::string& adUnitId) {
        engine::log::Info("Displayed Rewarded Ad :: Ad Unit ID = ", adUnitId);
    };
    request.OnClicked += [](const std::string& adUnitId) {
        engine::log::Info("Clicked Rewarded Ad :: Ad Unit ID = ", adUnitId);
    };
    request.OnHidden += [](const std::string& adUnitId) {
        engine::log::Info("Closed Rewarded Ad :: Ad Unit ID = ", adUnitId);
    };
    request.OnFailedToDisplay += [](const std::string& adUnitId, int errorCode) {
        engine::log::Error("Failed To Display Rewarded Ad :: Error = ", errorCode,
                           " :: Ad Unit ID = ", adUnitId);
    };
    request.OnReceivedReward += &OnRewardedAdReceivedRewardEvent;
    request.sendAnalyticsEvents = true;
}

void OstrelStudiosManager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                           const ostrelKit::Reward& /*reward*/) {
    // An action whose screen is gone counts as none.
    if (!SubscribedOnRewardDelegate.usable()) return;
    // A copy: the action may assign the next one.
    const std::function<void()> action = SubscribedOnRewardDelegate.action;
    // The slot is not cleared here, so the same action also serves later rewards until a caller
    // assigns another.
    action();
}

void OstrelStudiosManager::ShowRewardedVideoAd() {
    // Null until Start has run on the live instance.
    if (!_ShowRewardedAdRequest) {
        engine::log::Error("Rewarded ad asked for before the services started");
        return;
    }
    // The pointer is passed as a copy, so the manager still holds the request, handlers included,
    // for the next break.
    ostrelKit::Ads::ShowRewarded(_ShowRewardedAdRequest, -1);
}

// One zero goes in front whatever the length, with no padding to a width: 3 gives "03" and 12
// gives "012".
std::string OstrelStudiosManager::LevelEventNumber(int numberFromOne) {
    return "0" + std::to_string(numberFromOne);
}

ostrelKit::EventParameters OstrelStudiosManager::LevelEventParameters(const std::string& worldString,
                                                                      const std::string& chapterString,
                                                                      const std::string& levelString) {
    // For "01", "02" and "03" the value reads "World_01 Chapter_02 Level_03".
    return {
        {"Levels Failed", "World_" + worldString + " Chapter_" + chapterString + " Level_" + levelString}};
}

void OstrelStudiosManager::LevelStartedEvent(const std::string& worldString, const std::string& chapterString,
                                             const std::string& levelString) {
    ostrelKit::Analytics::LevelStarted(LevelEventParameters(worldString, chapterString, levelString));
}

void OstrelStudiosManager::LevelProgressionEvent(bool levelWin, const std::string& worldString,
                                                 const std::string& chapterString,
                                                 const std::string& levelString) {
    const auto parameters = LevelEventParameters(worldString, chapterString, levelString);
    if (levelWin) {
        ostrelKit::Analytics::LevelComplete(parameters);
    } else {
        ostrelKit::Analytics::LevelFailed(parameters);
    }
}

void OstrelStudiosManager::OnCustomLogEvent(const std::string& eventString) {
    ostrelKit::Analytics::LogEvent(eventString);
}

void OstrelStudiosManager::OnContentUnlockedEvent(const std::string& content) {
    ostrelKit::Analytics::ContentUnlocked(content, -1);
}

}  // namespace tapway
