#pragma once
// The game's one entry to the publisher's services kit: rewarded advertisements whose reward goes to the
// screen that asked for it, and the game's analytics events.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/services/OstrelKit.h"

namespace tapway {

class OstrelStudiosManager : public engine::Behaviour<OstrelStudiosManager>,
                             public engine::PersistentSingleton<OstrelStudiosManager> {
  public:
    // A reward action. Given an owner object, it counts as none once that object is destroyed, so a reward
    // never reaches a screen that is gone.
    struct SubctribeOnAdReward {
        std::function<void()> action;
        engine::Ref<engine::Object> owner;
        bool hasOwner = false;

        SubctribeOnAdReward() = default;
        SubctribeOnAdReward(std::nullptr_t) {}
        template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&>>>
        SubctribeOnAdReward(F fn) : action(std::move(fn)) {}
        template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&>>>
        SubctribeOnAdReward(F fn, engine::Object& ownerObject)
            : action(std::move(fn)), owner(ownerObject), hasOwner(true) {}

        bool usable() const { return action && (!hasOwner || owner); }
    };

    // The action run when the next reward arrives; callers assign it before ShowRewardedVideoAd.
    static SubctribeOnAdReward SubscribedOnRewardDelegate;

    std::shared_ptr<ostrelKit::ShowAdRequest> _ShowRewardedAdRequest;

    void ShowRewardedVideoAd();
    void LevelStartedEvent(const std::string& worldString, const std::string& chapterString,
                           const std::string& levelString);
    void LevelProgressionEvent(bool levelWin, const std::string& worldString,
                               const std::string& chapterString, const std::string& levelString);
    void OnCustomLogEvent(const std::string& eventString);
    void OnContentUnlockedEvent(const std::string& content);

    void Awake() override;
    void Start() override;

    // A world, chapter or level number counted from 1 as the level events write it: "0" then the number.
    static std::string LevelEventNumber(int numberFromOne);
    // The one entry of every level event's parameters.
    static ostrelKit::EventParameters LevelEventParameters(const std::string& worldString,
                                                           const std::string& chapterString,
                                                           const std::string& levelString);

  private:
    void BuildRewardedRequest();
    static void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const ostrelKit::Reward& reward);
};

}  // namespace tapway
