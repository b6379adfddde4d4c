#pragma once
// The scene's language broadcaster: localised texts and pictures subscribe their re-apply action,
// selectors register; after a language change it relabels every selector, then re-applies every
// subscriber, in the order they came. The latest one created is the live Instance. A subscriber or
// selector whose object is gone is skipped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace tapway {

class LanguageSelectorScript;

class LanguageSubscriptionHolder : public engine::Behaviour<LanguageSubscriptionHolder>,
                                   public engine::SceneSingleton<LanguageSubscriptionHolder> {
  public:
    struct Subscriber {
        std::function<void()> action;
        std::shared_ptr<engine::LifeToken> owner;  // null: lives as long as the broadcaster
    };

    std::vector<Subscriber> allButtonsOnApplySubscribers;
    std::vector<engine::Ref<LanguageSelectorScript>> allSelectorsToSync;

    void Awake() override;
    void OnDestroy() override;

    // `owner`: the component whose action this is; once it is destroyed the action is skipped.
    void SubscribeOnLanguageApply(std::function<void()> eventSubscribing,
                                  const engine::Component* owner = nullptr);
    void SubcribeToSyncSelectors(LanguageSelectorScript& selectorToSubscribe);
    void InvokeSelectorsToSync();
    void InvokeSubscribers();
};

// What a localised text or picture does when it starts: subscribes its ApplyAllLanguageChanges with the
// live broadcaster (if there is one), then applies the current language.
template <class T>
void FollowLanguageChanges(T& component) {
    if (LanguageSubscriptionHolder* holder = LanguageSubscriptionHolder::Instance()) {
        engine::Ref<T> self(&component);
        holder->SubscribeOnLanguageApply(
            [self] {
                if (T* live = self.get()) live->ApplyAllLanguageChanges();
            },
            &component);
    }
    component.ApplyAllLanguageChanges();
}

}  // namespace tapway
