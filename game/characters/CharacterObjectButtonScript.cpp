/*
 * Shows one character's state in the shop and handles a tap on it. The progress store holds the
 * lock state, the selection, the diamonds and the advertisement counts; the button reads them on
 * each call and writes only the selection. Stored states 0 and 1 match the locked and owned looks,
 * while look 2 marks the selected character.
 */
#include "game/characters/CharacterObjectButtonScript.h"

#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ShopScenes.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/core/DataManager.h"

namespace tapway {

void CharacterObjectButtonScript::Awake() {
    TakeOriginalColor();
    // The listener is added once, so a repeated Awake cannot make one tap select twice.
    if (bound_) return;
    bound_ = true;
    if (CharacterSelectButton) {
        engine::Ref<CharacterObjectButtonScript> self(*this);
        CharacterSelectButton->onClick.AddListener([self] {
            if (self) self->CheckLockStateForSelect();
        });
    }
}

// The page may price the button before it wakes: the scene's colour is taken before the first recolouring.
void CharacterObjectButtonScript::TakeOriginalColor() {
    // Without a price text the flag stays unset, so a later call can still take the colour once
    // the text is assigned.
    if (colorTaken_ || !priceText) return;
    colorTaken_ = true;
    priceOriginalColor = priceText->color;
}

// All looks are switched off before one is switched on, so at most one shows. An index outside 0
// to 2 leaves none, which shownLook reports as -1.
void CharacterObjectButtonScript::UpdateCharacterButtonLockState(int lockState) {
    for (auto& look : allCharacterObjectStates)
        if (look) look->SetActive(false);
    if (lockState >= 0 && lockState < int(allCharacterObjectStates.size()) &&
        allCharacterObjectStates[size_t(lockState)])
        allCharacterObjectStates[size_t(lockState)]->SetActive(true);
}

void CharacterObjectButtonScript::DeselectOwnedCharacter() {
    DataManager* data = DataManager::Instance();
    // A locked character is left alone here, so clearing the selection cannot make it look owned.
    if (data && data->ReturnCharacterLockState(characterIndex) == 1) UpdateCharacterButtonLockState(1);
}

void CharacterObjectButtonScript::CheckLockStateForSelect() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const int lockState = data->ReturnCharacterLockState(characterIndex);
    if (lockState == 0) return;
    if (CharacterSelectionPageScript* page = shop_scenes::LivePage()) page->OnNewCharacterSelect();
    // An owned character has state 1, and 1 + 1 gives the selected look. This comes after the call
    // to the page, so the button ends up selected whatever look the page gave it.
    UpdateCharacterButtonLockState(lockState + 1);
    data->CurrentGlobalData.SelectedCharacter = characterIndex;
    shop_scenes::UpdateGameplayCharacter();
}

void CharacterObjectButtonScript::UpdatePriceText(int amount) {
    if (!priceText) return;
    // Must run before the colour is changed below, or the red of an unaffordable price could be
    // kept as the original.
    TakeOriginalColor();
    priceText->text = std::to_string(amount);
    const DataManager* data = DataManager::Instance();
    const int owned = data ? data->CurrentGlobalData.CurrencyPoints : 0;
    // Having exactly the price is enough: 250 diamonds for a price of 250 keep the original
    // colour, 249 turn it red. Without a store the player counts as having 0.
    priceText->color = owned < amount ? kNotEnoughColor : priceOriginalColor;
    if (auto* mover = priceText->gameObject().GetComponent<MoveIconWithText>()) mover->UpdateImageWithText();
}

void CharacterObjectButtonScript::RefreshAdsCount() {
    const DataManager* data = DataManager::Instance();
    if (!adsCountText || !data) return;
    // Two advertisements watched towards the three-advertisement character read "2/3". A character
    // sold for diamonds only matches neither case and keeps its text.
    if (CharacterRewardType == tapway::CharacterRewardType::With_3_ads)
        adsCountText->text = std::to_string(data->CurrentGlobalData.Character_03_ADS_Complete) + "/3";
    else if (CharacterRewardType == tapway::CharacterRewardType::With_5_ads)
        adsCountText->text = std::to_string(data->CurrentGlobalData.Character_06_ADS_Complete) + "/5";
}

int CharacterObjectButtonScript::shownLook() const {
    for (size_t i = 0; i < allCharacterObjectStates.size(); ++i)
        if (allCharacterObjectStates[i] && allCharacterObjectStates[i]->activeSelf()) return int(i);
    return -1;
}

}  // namespace tapway
