#pragma once
// Holds the back key's current action and the one that takes over after it.
#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/app/BackAction.h"

namespace tapway {

class AndroidBackButtonSubscriptionHolder
    : public engine::Behaviour<AndroidBackButtonSubscriptionHolder>,
      public engine::PersistentSingleton<AndroidBackButtonSubscriptionHolder> {
  public:
    BackAction currentSubscribedAction;
    BackAction pendingSubscribedAction;
    // What back means when no screen in front has set an action (a running level pauses); it is never
    // released by a press, and it plays no click of its own.
    BackAction idleBackAction;

    void SubscribeOnBackButton(BackAction eventSubscribing) {
        currentSubscribedAction = std::move(eventSubscribing);
    }
    void PendingOnBackButton(BackAction eventSubscribing) {
        pendingSubscribedAction = std::move(eventSubscribing);
    }
    void UnsubscribeOnBackButton();
    void ExecuteBackAction();

    void Awake() override;
    void Update() override;

    // The back key is not watched on an iPhone.
    static bool WatchesBackKey(const std::string& platformName) { return platformName != "iOS"; }
};

}  // namespace tapway
