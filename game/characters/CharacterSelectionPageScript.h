#pragma once
// The character shop page: nine character buttons, the diamonds owned, selection of an owned character,
// the purchase confirmation for a locked one and the advertisement unlocks of characters 3 and 6.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/characters/catalogue/CharacterCatalogue.h"

namespace tapway {

class CharacterObjectButtonScript;
class ConfirmBuyCharacter;

class CharacterSelectionPageScript : public engine::Behaviour<CharacterSelectionPageScript> {
  public:
    using CharacterRewardType = tapway::CharacterRewardType;
    static constexpr int kCharacters = kCharacterCount;
    static constexpr const char* kAvailabilityRoutine = "CheckForRewardedAdAvailability";

    std::vector<engine::Ref<CharacterObjectButtonScript>> allCharacterButtons;
    engine::Ref<engine::ui::Text> currencyPointsText;
    engine::Ref<ConfirmBuyCharacter> ConfirmBuyCharacterPopup;
    std::vector<int32_t> allCharacterPrices;
    std::vector<engine::Ref<CharacterObjectButtonScript>> charactersWithAds;
    // The record's lock states themselves, taken at set-up.
    std::array<int32_t, kCharacterCount>* allCharacterLockState = nullptr;
    int32_t selectedCharacterIndex = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitCharacterPageInfo();
    void CheckSelectedCharacter();
    void OnNewCharacterSelect();
    void UpdateCurrencyText();
    void OnCharacterForBuyClick(int characterIndex, bool isWithAds);
    void ReturnDelegateFunctionForAdsReward(CharacterRewardType characterRewardType);
    void BuyCharacter();
    void RewardFor_Character03_ADS();
    void RewardFor_Character05_ADS();
    void ToggleRewardedButton(bool toggle);

    // Button i of the page (none past the end).
    CharacterObjectButtonScript* button(int characterIndex) const;

  private:
    engine::Routine CheckForRewardedAdAvailability();
    int Price(int characterIndex) const;

    bool buyHandlersBound_ = false;
    bool buyBound_ = false;
};

}  // namespace tapway
