#pragma once
// One character's button in the shop: its three looks (locked, owned, owned and selected), its price and,
// for the advertisement characters, how many advertisements have been watched towards it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/catalogue/CharacterCatalogue.h"

namespace tapway {

class CharacterObjectButtonScript : public engine::Behaviour<CharacterObjectButtonScript> {
  public:
    tapway::CharacterRewardType CharacterRewardType = tapway::CharacterRewardType::DiamondsOnly;
    bool IsLockedWithAds = false;
    engine::Ref<engine::ui::Text> adsCountText;
    std::array<engine::Ref<engine::Object>, 3> allCharacterObjectStates;
    engine::Ref<engine::ui::Button> CharacterSelectButton;
    engine::Ref<engine::ui::Text> priceText;
    int32_t characterIndex = 0;
    engine::Vec4 priceOriginalColor{1, 1, 1, 1};
    std::string CharacterName;

    void Awake() override;

    void UpdateCharacterButtonLockState(int lockState);
    void DeselectOwnedCharacter();
    void CheckLockStateForSelect();
    void UpdatePriceText(int amount);
    void RefreshAdsCount();

    // The look shown now: 0 locked, 1 owned, 2 selected, -1 none.
    int shownLook() const;

    static constexpr engine::Vec4 kNotEnoughColor{1, 0, 0, 1};

  private:
    void TakeOriginalColor();
    bool bound_ = false;
    bool colorTaken_ = false;
};

}  // namespace tapway
