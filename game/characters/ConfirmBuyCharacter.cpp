/*
 * Runs the popup that asks whether to buy a locked character, from filling it in to closing it.
 * The page shows it, calls UpdateAllInfo to choose which parts are visible, and for advertisement
 * characters supplies a reward handler and a count. Awake wires the buttons to their sounds,
 * closing and the advertisement, while the purchase itself is a listener the page adds to the
 * confirm button. After a purchase PlayPurchaseMoment takes parts of the popup away, and the next
 * UpdateAllInfo puts back those that apply.
 */
#include "game/characters/ConfirmBuyCharacter.h"

#include <string>

#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/ClickSound.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/DruvexExtensions.h"
#include "game/characters/PurchaseMoment.h"
#include "game/characters/ShopScenes.h"
#include "game/content/ui/MoveIconWithText.h"

namespace tapway {
namespace {

void ShowAd() {
    if (OstrelStudiosManager* services = OstrelStudiosManager::Instance()) services->ShowRewardedVideoAd();
}

}  // namespace

engine::Vec4 ConfirmBuyCharacter::GoldPriceColor() {
    return DruvexExtensions::ReturnColorByRGBA(255, 198, 0, 255);
}

void ConfirmBuyCharacter::Awake() {
    // Guards against binding twice, which would double the sounds and release the back key twice
    // for one press.
    if (bound_) return;
    bound_ = true;
    engine::Ref<ConfirmBuyCharacter> self(*this);
    // Every way out gives the back key back (the decline button alone did, which left it closing nothing).
    auto close = [self] {
        if (!self) return;
        self->CloseAndReleaseBackKey();
        PlayClickSound();
    };
    // The purchase closes the popup itself, once its moment has played.
    if (confirmBuyButton) confirmBuyButton->onClick.AddListener([] { PlayClickSound(); });
    if (declineBuyButton) declineBuyButton->onClick.AddListener(close);
    if (okButtonForNoMoney) okButtonForNoMoney->onClick.AddListener(close);
    if (rewardedAdButton)
        rewardedAdButton->onClick.AddListener([self] {
            if (!self) return;
            self->CloseAndReleaseBackKey();
            // The popup is closed before the advertisement is requested. When RunWithDelay returns
            // true the handler is finished; otherwise the lines below play the click and show the
            // advertisement at once. ShowAd is a free function, so the delayed call does not
            // depend on this popup.
            if (shop_scenes::RunWithDelay(ShowAd, 0.25f)) return;
            PlayClickSound();
            ShowAd();
        });
}

void ConfirmBuyCharacter::ToggleWindow(bool active) { gameObject().SetActive(active); }

void ConfirmBuyCharacter::CloseAndReleaseBackKey() {
    ToggleWindow(false);
    if (auto* back = AndroidBackButtonSubscriptionHolder::Instance()) back->UnsubscribeOnBackButton();
}

void ConfirmBuyCharacter::PlayPurchaseMoment(int characterIndex, std::function<void()> whenDone) {
    engine::Ref<ConfirmBuyCharacter> self(*this);
    // One ending serves all routes: it closes the popup if it is still showing, then calls
    // whenDone. The callback is moved in because the ending may run long after this method has
    // returned.
    auto end = [self, whenDone = std::move(whenDone)] {
        // Hidden already when the back key ended the moment, and the key released then.
        if (self && self->gameObject().activeSelf()) self->CloseAndReleaseBackKey();
        if (whenDone) whenDone();
    };
    // With nothing to play, or with the popup not visible, the ending runs right here, so the
    // caller's refresh still happens.
    if (!purchaseMoment || !gameObject().activeInHierarchy()) {
        end();
        return;
    }
    // Removing the buttons leaves nothing in the popup to press while the moment plays. They stay
    // hidden afterwards, until UpdateAllInfo chooses again at the next opening.
    for (engine::ui::Button* b :
         {confirmBuyButton.get(), declineBuyButton.get(), rewardedAdButton.get(), okButtonForNoMoney.get()})
        if (b) b->gameObject().SetActive(false);
    if (adsPlayedText) adsPlayedText->gameObject().SetActive(false);
    if (askForBuyText) askForBuyText->SetActive(false);
    if (boughtText) boughtText->SetActive(true);
    // An index outside the catalogue gives a null turntable instead of reading past the array; the
    // moment is still started.
    PortraitTurntable* turntable = characterIndex >= 0 && characterIndex < kCharacterCount
                                       ? previewTurntables[size_t(characterIndex)].get()
                                       : nullptr;
    purchaseMoment->Play(turntable, std::move(end));
}

void ConfirmBuyCharacter::UpdatePriceText(int amount) {
    if (!priceText) return;
    priceText->text = std::to_string(amount);
    if (auto* mover = priceText->gameObject().GetComponent<MoveIconWithText>()) mover->UpdateImageWithText();
}

// Sets every switchable part whatever the last use left behind, including the word shown after a
// purchase. With 400 diamonds and a price of 500, hasEnoughCurrency is false: the price turns red
// and the message and OK button replace the question and its two buttons.
void ConfirmBuyCharacter::UpdateAllInfo(int characterIndex, int characterPrice, bool hasEnoughCurrency,
                                        bool isWithAds) {
    UpdatePriceText(characterPrice);
    if (priceText) priceText->color = hasEnoughCurrency ? GoldPriceColor() : kRedPriceColor;
    auto show = [](engine::Ref<engine::Object>& o, bool shown) {
        if (o) o->SetActive(shown);
    };
    auto showButton = [](engine::Ref<engine::ui::Button>& b, bool shown) {
        if (b) b->gameObject().SetActive(shown);
    };
    show(askForBuyText, hasEnoughCurrency);
    showButton(confirmBuyButton, hasEnoughCurrency);
    showButton(declineBuyButton, hasEnoughCurrency);
    show(notEnoughCurrencyText, !hasEnoughCurrency);
    show(boughtText, false);
    showButton(okButtonForNoMoney, !hasEnoughCurrency);
    // All previews are hidden before one is shown, so the previous character never stays beside
    // the new one, and an index out of range shows none.
    for (auto& preview : allCharactersToDisplay) show(preview, false);
    if (characterIndex >= 0 && characterIndex < kCharacterCount)
        show(allCharactersToDisplay[size_t(characterIndex)], true);
    // Independent of the balance: an advertisement character offers its button to a player who can
    // also pay.
    showButton(rewardedAdButton, isWithAds);
    if (adsPlayedText) adsPlayedText->gameObject().SetActive(isWithAds);
}

void ConfirmBuyCharacter::UpdateAdsCountText(int adsCount, int adsToScore) {
    if (adsPlayedText) adsPlayedText->text = std::to_string(adsCount) + "/" + std::to_string(adsToScore);
}

void ConfirmBuyCharacter::UpdateRewardOnAdWatch(OstrelStudiosManager::SubctribeOnAdReward rewardDelegate) {
    // The delegate is static, shared by the whole program, and is overwritten here, so the
    // character opened last decides which reward is granted.
    OstrelStudiosManager::SubscribedOnRewardDelegate = std::move(rewardDelegate);
}

}  // namespace tapway
