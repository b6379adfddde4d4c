/*
 * Holds one link to the main menu and one to the gameplay scene, and routes the shop's requests to
 * whichever is alive. Each lookup tests the link's owner before calling its functions, so
 * callbacks left by a destroyed scene are not run. Where both scenes could answer, the menu comes
 * first.
 */
#include "game/characters/ShopScenes.h"

#include "game/characters/CharacterSelectionPageScript.h"

namespace tapway::shop_scenes {
namespace {

// Created on first use, so a connection works whatever the order in which other static objects
// start.
MainMenuLink& Link() {
    static MainMenuLink link;
    return link;
}

GameplayLink& Gameplay() {
    static GameplayLink link;
    return link;
}

}  // namespace

void ConnectMainMenu(MainMenuLink link) { Link() = std::move(link); }

void ConnectGameplay(GameplayLink link) { Gameplay() = std::move(link); }

bool MainMenuRunning() { return bool(Link().owner); }

CharacterSelectionPageScript* MenuPage() {
    const MainMenuLink& link = Link();
    return link.owner && link.page ? link.page() : nullptr;
}

// Falls through to the gameplay scene also when a menu is alive but has no page to give.
CharacterSelectionPageScript* LivePage() {
    if (CharacterSelectionPageScript* page = MenuPage()) return page;
    const GameplayLink& game = Gameplay();
    return game.owner && game.page ? game.page() : nullptr;
}

// The action is moved only in the branch that takes it. On false it has not run and is dropped, so
// the caller must do the work itself.
bool RunWithDelay(std::function<void()> action, float delay) {
    const MainMenuLink& link = Link();
    if (link.owner && link.buttonActionWithDelay) {
        link.buttonActionWithDelay(std::move(action), delay);
        return true;
    }
    const GameplayLink& game = Gameplay();
    if (game.owner && game.buttonActionWithDelay) {
        game.buttonActionWithDelay(std::move(action), delay);
        return true;
    }
    return false;
}

void RefreshGameplayCurrency() {
    const GameplayLink& game = Gameplay();
    if (game.owner && game.refreshCurrency) game.refreshCurrency();
}

void UpdateGameplayCharacter() {
    const GameplayLink& game = Gameplay();
    if (game.owner && game.updateCharacter) game.updateCharacter();
}

}  // namespace tapway::shop_scenes
