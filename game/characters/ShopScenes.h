#pragma once
// Where the shop meets the scene it is shown in: the main menu's page when a main menu runs, else the
// gameplay scene's, and the delayed button action of that scene's manager.
#include <functional>

#include "engine/core/Object.h"

namespace tapway {

class CharacterSelectionPageScript;

namespace shop_scenes {

// What the running main menu lends the shop. The menu connects it when its manager wakes; `owner` is the
// manager's object, and the link reads as no menu once that object is gone.
struct MainMenuLink {
    engine::Ref<engine::Object> owner;
    std::function<CharacterSelectionPageScript*()> page;
    // The menu manager's ButtonActionWithDelay: click at once, the action after `delay` s of real time.
    std::function<void(std::function<void()>, float)> buttonActionWithDelay;
};
void ConnectMainMenu(MainMenuLink link);

// What the running gameplay scene lends the shop, connected by its scene builder; `owner` is the level
// flow's object, and the link reads as no gameplay scene once that object is gone.
struct GameplayLink {
    engine::Ref<engine::Object> owner;
    std::function<CharacterSelectionPageScript*()> page;
    std::function<void(std::function<void()>, float)> buttonActionWithDelay;
    std::function<void()> refreshCurrency;  // the diamond display after a purchase
    std::function<void()> updateCharacter;  // the running character after a choice
};
void ConnectGameplay(GameplayLink link);
// True while a connected main menu's manager is alive.
bool MainMenuRunning();

// The character page of the running main menu, else of the running gameplay scene, else none.
CharacterSelectionPageScript* LivePage();
// The running main menu's character page, or none.
CharacterSelectionPageScript* MenuPage();
// Runs `action` after `delay` seconds of real time on the running scene manager (click at once);
// false when no manager runs.
bool RunWithDelay(std::function<void()> action, float delay);
// Refreshes the gameplay scene's diamond display after a purchase, when a gameplay scene runs.
void RefreshGameplayCurrency();
// Swaps the running character in the gameplay scene, when one runs.
void UpdateGameplayCharacter();

}  // namespace shop_scenes
}  // namespace tapway
