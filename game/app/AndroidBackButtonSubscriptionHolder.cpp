/*
 * Polls the back key in each update and runs one action per press. A usable current action runs,
 * clicks and then gives its place to the pending one; otherwise the idle action runs and stays
 * set.
 */
#include "game/app/AndroidBackButtonSubscriptionHolder.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/app/ClickSound.h"

namespace tapway {

void AndroidBackButtonSubscriptionHolder::Awake() { ClaimInstance(*this); }

void AndroidBackButtonSubscriptionHolder::Update() {
    const engine::Platform* platform = engine::Platform::Get();
    if (platform && !WatchesBackKey(platform->PlatformName())) return;
    if (engine::Input::GetBackKeyDown()) ExecuteBackAction();
}

void AndroidBackButtonSubscriptionHolder::UnsubscribeOnBackButton() {
    if (pendingSubscribedAction.usable()) {
        currentSubscribedAction = std::move(pendingSubscribedAction);
        // Moving leaves hasOwner set and the callable unspecified, so the slot is emptied
        // explicitly.
        pendingSubscribedAction = {};
    } else {
        currentSubscribedAction = {};
        pendingSubscribedAction = {};
    }
}

void AndroidBackButtonSubscriptionHolder::ExecuteBackAction() {
    if (!currentSubscribedAction.usable()) {
        if (idleBackAction.usable()) BackAction(idleBackAction).action();
        return;
    }
    // Run a copy: the action may subscribe a new one while it runs.
    BackAction running = currentSubscribedAction;
    running.action();
    PlayClickSound();
    // This comes after the action, so a follow-up it left as pending takes over now, while one it
    // put in the current slot is replaced.
    UnsubscribeOnBackButton();
}

}  // namespace tapway
