/*
 * Turns card taps into one pending pick, and the confirm tap into an owned and selected character.
 * Awake wires the buttons to the two other methods: ToggleButtonsAndSetSelectedIndex records the
 * pick and enables the confirm button, then AcceptAndUnlockCharacter stores it in DataManager,
 * refreshes the menu's page and hides the popup. One index runs through the card buttons and both
 * look lists, and it is also the character index that gets unlocked.
 */
#include "game/characters/FirstCharacterPopup.h"

#include "game/app/ClickSound.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ShopScenes.h"
#include "game/core/DataManager.h"

namespace tapway {

void FirstCharacterPopup::Awake() {
    // A second Awake would add every listener again, and one tap would then run its action twice.
    if (bound_) return;
    bound_ = true;
    currentSelectedIndex = -1;
    engine::Ref<FirstCharacterPopup> self(*this);
    for (size_t i = 0; i < allCharacterButtons.size(); ++i) {
        if (!allCharacterButtons[i]) continue;
        allCharacterButtons[i]->onClick.AddListener([self, i] {
            if (self) self->ToggleButtonsAndSetSelectedIndex(int(i));
            PlayClickSound();
        });
    }
    if (confirmCharacterButton)
        confirmCharacterButton->onClick.AddListener([self] {
            if (self) self->AcceptAndUnlockCharacter();
            PlayClickSound();
        });
}

void FirstCharacterPopup::ToggleButtonsAndSetSelectedIndex(int index) {
    // Every card goes back to the deselected look first, so the previous pick need not be known.
    for (auto& look : allButtonsSelectedtates)
        if (look) look->SetActive(false);
    for (auto& look : allButtonsDeselectedStates)
        if (look) look->SetActive(true);
    if (index >= 0 && size_t(index) < allButtonsDeselectedStates.size() &&
        allButtonsDeselectedStates[size_t(index)])
        allButtonsDeselectedStates[size_t(index)]->SetActive(false);
    if (index >= 0 && size_t(index) < allButtonsSelectedtates.size() &&
        allButtonsSelectedtates[size_t(index)])
        allButtonsSelectedtates[size_t(index)]->SetActive(true);
    currentSelectedIndex = index;
    if (confirmCharacterButton) confirmCharacterButton->interactable = true;
    if (pickFirstHint) pickFirstHint->SetActive(false);
}

void FirstCharacterPopup::AcceptAndUnlockCharacter() {
    DataManager* data = DataManager::Instance();
    // The confirm button is unusable before a pick; a press from code without one changes nothing.
    if (!data || currentSelectedIndex < 0 || currentSelectedIndex >= kCharacterCount) return;
    // Both values are stored before the page refresh, so that a refresh reading them finds the new
    // pick.
    data->UpdateCharacterLockState(currentSelectedIndex, 1);
    data->CurrentGlobalData.SelectedCharacter = currentSelectedIndex;
    if (CharacterSelectionPageScript* page = shop_scenes::MenuPage()) page->InitCharacterPageInfo();
    gameObject().SetActive(false);
}

}  // namespace tapway
