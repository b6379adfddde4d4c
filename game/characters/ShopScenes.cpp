#include "game/characters/ShopScenes.h"

#include "game/characters/CharacterSelectionPageScript.h"
#include "game/gameplay/GameManager.h"

namespace tapway::shop_scenes {

CharacterSelectionPageScript* MenuPage() { return nullptr; }

CharacterSelectionPageScript* LivePage() {
    if (CharacterSelectionPageScript* page = MenuPage()) return page;
    if (GameManager* game = GameManager::Instance()) return game->characterSelectionPageScript.get();
    return nullptr;
}

bool RunWithDelay(std::function<void()> action, float delay) {
    if (GameManager* game = GameManager::Instance()) {
        game->ButtonActionWithDelay(std::move(action), delay);
        return true;
    }
    return false;
}

void RefreshGameplayCurrency() {
    if (GameManager* game = GameManager::Instance()) game->UpdateCurrencyText();
}

void UpdateGameplayCharacter() {
    if (GameManager* game = GameManager::Instance()) game->UpdateCharacter();
}

}  // namespace tapway::shop_scenes
