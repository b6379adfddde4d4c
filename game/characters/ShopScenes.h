#pragma once
// Where the shop meets the scene it is shown in: the main menu's page when a main menu runs, else the
// gameplay scene's, and the delayed button action of that scene's manager.
#include <functional>

namespace tapway {

class CharacterSelectionPageScript;

namespace shop_scenes {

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
