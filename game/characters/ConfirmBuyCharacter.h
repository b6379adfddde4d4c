#pragma once
// The purchase confirmation of a locked character: its preview, its price in gold or red, either the buy
// question or the not-enough message, and for the advertisement characters the advertisement button with
// the count watched so far.
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {

class PortraitTurntable;
class PurchaseMoment;

class ConfirmBuyCharacter : public engine::Behaviour<ConfirmBuyCharacter> {
  public:
    engine::Ref<engine::ui::Button> confirmBuyButton;
    engine::Ref<engine::ui::Button> declineBuyButton;
    engine::Ref<engine::ui::Button> rewardedAdButton;
    engine::Ref<engine::ui::Button> okButtonForNoMoney;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> adsPlayedText;
    engine::Ref<engine::Object> askForBuyText;
    engine::Ref<engine::Object> notEnoughCurrencyText;
    std::array<engine::Ref<engine::Object>, kCharacterCount> allCharactersToDisplay;
    // The purchase moment: the previews' turntables, what it plays and the word shown in the question's
    // place meanwhile.
    std::array<engine::Ref<PortraitTurntable>, kCharacterCount> previewTurntables;
    engine::Ref<PurchaseMoment> purchaseMoment;
    engine::Ref<engine::Object> boughtText;

    void Awake() override;

    void ToggleWindow(bool active);
    void UpdatePriceText(int amount);
    void UpdateAllInfo(int characterIndex, int characterPrice, bool hasEnoughCurrency, bool isWithAds);
    void UpdateAdsCountText(int adsCount, int adsToScore);
    void UpdateRewardOnAdWatch(OstrelStudiosManager::SubctribeOnAdReward rewardDelegate);
    engine::ui::Button* RequestConfirmButton() const { return confirmBuyButton.get(); }
    engine::ui::Button* RequestRewardedAdButton() const { return rewardedAdButton.get(); }

    // Closes the popup and hands the back key back to what held it before the popup opened.
    void CloseAndReleaseBackKey();
    // After a purchase: the popup's buttons go, the bought character turns with a burst and a sound, then
    // the popup closes and `whenDone` runs (at once without a moment to play). A back key or anything
    // else that hides the popup meanwhile ends the moment and still runs `whenDone`.
    void PlayPurchaseMoment(int characterIndex, std::function<void()> whenDone);

    static engine::Vec4 GoldPriceColor();
    static constexpr engine::Vec4 kRedPriceColor{1, 0, 0, 1};

  private:
    bool bound_ = false;
};

}  // namespace tapway
