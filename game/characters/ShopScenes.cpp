#include "game/characters/ShopScenes.h"

#include "game/characters/CharacterSelectionPageScript.h"
#include "game/gameplay/GameManager.h"

namespace tapway::shop_scenes {
namespace {

MainMenuLink& Link() {
    static MainMenuLink link;
    return link;
}

}  // namespace

void ConnectMainMenu(MainMenuLink link) { Link() = std::move(link); }

bool MainMenuRunning() { return bool(Link().owner); }

CharacterSelectionPageScript* MenuPage() {
    const MainMenuLink& link = Link();
    return link.owner && link.page ? link.page() : nullptr;
}

CharacterSelectionPageScript* LivePage() {
    if (CharacterSelectionPageScript* page = MenuPage()) return page;
    if (GameManager* game = GameManager::Instance()) return game->characterSelectionPageScript.get();
    return nullptr;
}

bool RunWithDelay(std::function<void()> action, float delay) {
    const MainMenuLink& link = Link();
    if (link.owner && link.buttonActionWithDelay) {
        link.buttonActionWithDelay(std::move(action), delay);
        return true;
    }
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
