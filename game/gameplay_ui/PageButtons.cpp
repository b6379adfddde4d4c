/*
 * Both functions go through one helper, which calls the page's open method on the GameManager and
 * then subscribes the matching close method as the back key's action.
 */
#include "game/gameplay_ui/PageButtons.h"

#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/gameplay/GameManager.h"

namespace tapway {
namespace {
void OpenWithBackKey(void (GameManager::*open)(), void (GameManager::*close)()) {
    GameManager* manager = GameManager::Instance();
    // Without a manager no page opens, so the back key gets no action either.
    if (!manager) return;
    (manager->*open)();
    if (auto* back = AndroidBackButtonSubscriptionHolder::Instance())
        back->SubscribeOnBackButton(BackAction(
            [close] {
                // Looked up again when the key is pressed instead of relying on the earlier
                // pointer.
                if (GameManager* m = GameManager::Instance()) (m->*close)();
            },
            manager->gameObject()));
}
}  // namespace

void OpenArtefactsPageFromScreen() {
    OpenWithBackKey(&GameManager::OpenArtefactsPage, &GameManager::CloseArtefactsPage);
}

void OpenCharactersPageFromScreen() {
    OpenWithBackKey(&GameManager::OpenCharactersPage, &GameManager::CloseCharactersPage);
}

}  // namespace tapway
