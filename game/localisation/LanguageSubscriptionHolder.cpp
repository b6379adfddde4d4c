/*
 * Holds the scene's re-apply actions and language selectors and runs them when the language
 * changes. InvokeSelectorsToSync does the full round; InvokeSubscribers alone re-applies texts and
 * pictures and asks for a new layout.
 */
#include "game/localisation/LanguageSubscriptionHolder.h"

#include "engine/ui/Layout.h"
#include "game/localisation/LanguageSelectorScript.h"
#include "game/localisation/LocalTables.h"

namespace tapway {

// The lists are emptied first, so anything subscribed before this point is dropped. A language set
// for the run is written to the record here.
void LanguageSubscriptionHolder::Awake() {
    allButtonsOnApplySubscribers.clear();
    allSelectorsToSync.clear();
    SetInstance(this);
    localisation::ApplyLanguageForRun();
}

void LanguageSubscriptionHolder::OnDestroy() {
    // A newer holder may already be the instance, and the end of an older one must not clear it.
    if (Instance() == this) SetInstance(nullptr);
}

void LanguageSubscriptionHolder::SubscribeOnLanguageApply(std::function<void()> eventSubscribing,
                                                          const engine::Component* owner) {
    // The shared token outlives the owner, so its alive flag can still be read after the component
    // is destroyed.
    allButtonsOnApplySubscribers.push_back(
        {std::move(eventSubscribing), owner ? owner->lifeToken() : nullptr});
}

void LanguageSubscriptionHolder::SubcribeToSyncSelectors(LanguageSelectorScript& selectorToSubscribe) {
    allSelectorsToSync.emplace_back(selectorToSubscribe);
}

void LanguageSubscriptionHolder::InvokeSelectorsToSync() {
    // Copies: a relabel or re-apply may subscribe more (a text woken by it), which must not move the lists.
    const auto selectors = allSelectorsToSync;
    for (const auto& selector : selectors)
        if (LanguageSelectorScript* s = selector.get()) s->SyncWithOtherLanguageSelectors();
    InvokeSubscribers();
}

void LanguageSubscriptionHolder::InvokeSubscribers() {
    // An action added during this round is not run by it; FollowLanguageChanges applies the new
    // component itself.
    const auto subscribers = allButtonsOnApplySubscribers;
    for (const Subscriber& subscriber : subscribers) {
        if (subscriber.owner && !subscriber.owner->alive) continue;
        if (subscriber.action) subscriber.action();
    }
    engine::ui::RequestLayout();  // the new words measure differently
}

}  // namespace tapway
