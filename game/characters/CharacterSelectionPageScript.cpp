/*
 * Drives the shop page from the record held by DataManager, where lock state 0 is locked and a
 * purchase or reward writes 1. InitCharacterPageInfo paints the cards and binds their taps to
 * OnCharacterForBuyClick, which stores selectedCharacterIndex and fills the popup. From there the
 * confirm button leads to BuyCharacter and a rewarded advertisement to one of the RewardFor
 * methods, and both routes read that stored index. They change the record first and refresh the
 * cards afterwards. Apart from this, a routine tied to the page being enabled follows the
 * connection and switches the advertisement button.
 */
#include "game/characters/CharacterSelectionPageScript.h"

#include <string>

#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/ClickSound.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/characters/ShopScenes.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/core/DataManager.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {

// The flag is set only once the popup reference exists, so a call made before the popup is wired
// leaves the binding open for a later one. Without the flag a second call would add a second
// listener, and one press would run BuyCharacter twice.
void CharacterSelectionPageScript::Awake() {
    if (buyBound_ || !ConfirmBuyCharacterPopup) return;
    buyBound_ = true;
    if (engine::ui::Button* buy = ConfirmBuyCharacterPopup->RequestConfirmButton()) {
        // The listener belongs to the popup's button, so it holds a Ref to the page and tests it
        // rather than relying on a bare this.
        engine::Ref<CharacterSelectionPageScript> self(*this);
        buy->onClick.AddListener([self] {
            if (self) self->BuyCharacter();
        });
    }
}

void CharacterSelectionPageScript::Start() { InitCharacterPageInfo(); }

// The routine has no exit of its own, so it is started and stopped under the same name here and in
// OnDisable. Each showing of the page starts it again from its first wait.
void CharacterSelectionPageScript::OnEnable() {
    StartRoutine(kAvailabilityRoutine, CheckForRewardedAdAvailability());
}

void CharacterSelectionPageScript::OnDisable() { StopRoutine(kAvailabilityRoutine); }

CharacterObjectButtonScript* CharacterSelectionPageScript::button(int characterIndex) const {
    // The sign is tested before the cast, because a negative int turned into size_t becomes a huge
    // number. An empty slot and an index outside the list both give null, which is why callers
    // test the result.
    if (characterIndex < 0 || size_t(characterIndex) >= allCharacterButtons.size()) return nullptr;
    return allCharacterButtons[size_t(characterIndex)].get();
}

int CharacterSelectionPageScript::Price(int characterIndex) const {
    // An index without an entry in the price list costs 0 instead of reading past the end.
    if (characterIndex < 0 || size_t(characterIndex) >= allCharacterPrices.size()) return 0;
    return allCharacterPrices[size_t(characterIndex)];
}

void CharacterSelectionPageScript::InitCharacterPageInfo() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // This points into the record instead of copying it, so lock states changed later by a
    // purchase or reward are seen through it without another assignment.
    allCharacterLockState = &data->CurrentGlobalData.CharatersLockState;
    // Bounded by both lengths: with nine lock states and seven buttons, for example, only indices
    // 0 to 6 are visited.
    for (size_t i = 0; i < allCharacterButtons.size() && i < allCharacterLockState->size(); ++i) {
        CharacterObjectButtonScript* b = allCharacterButtons[i].get();
        if (!b) continue;
        b->UpdateCharacterButtonLockState((*allCharacterLockState)[i]);
        b->characterIndex = int32_t(i);
        b->UpdatePriceText(Price(int(i)));
        // Bound once: a later refresh must not open the confirmation twice per tap.
        if (!buyHandlersBound_ && b->CharacterSelectButton) {
            engine::Ref<CharacterSelectionPageScript> self(*this);
            // Index and advertisement flag are captured by value when the handler is bound, since
            // the loop variables are gone by the time of a tap. Changing IsLockedWithAds on the
            // card afterwards does not reach the handler.
            const int index = int(i);
            const bool withAds = b->IsLockedWithAds;
            b->CharacterSelectButton->onClick.AddListener([self, index, withAds] {
                if (self) self->OnCharacterForBuyClick(index, withAds);
            });
        }
    }
    // Set after the loop, not inside it: set at the first card, it would leave the remaining cards
    // without a handler.
    buyHandlersBound_ = true;
    CheckSelectedCharacter();
    UpdateCurrencyText();
    for (auto& b : charactersWithAds)
        if (b) b->RefreshAdsCount();
}

void CharacterSelectionPageScript::CheckSelectedCharacter() {
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    if (CharacterObjectButtonScript* b = button(data->CurrentGlobalData.SelectedCharacter))
        b->CheckLockStateForSelect();
}

void CharacterSelectionPageScript::OnNewCharacterSelect() {
    // No card is skipped, not even the newly chosen one, so whatever marks the new choice has to
    // run after this call.
    for (auto& b : allCharacterButtons)
        if (b) b->DeselectOwnedCharacter();
}

void CharacterSelectionPageScript::UpdateCurrencyText() {
    const DataManager* data = DataManager::Instance();
    if (!data) return;
    if (currencyPointsText) {
        currencyPointsText->text = std::to_string(data->CurrentGlobalData.CurrencyPoints);
        // The text is assigned first because the mover works from it: going from 950 to 1000
        // changes the width the icon has to follow.
        if (auto* mover = currencyPointsText->gameObject().GetComponent<MoveIconWithText>())
            mover->UpdateImageWithText();
    }
    // Prices are rewritten along with the balance, even when the page has no balance text.
    for (size_t i = 0; i < allCharacterButtons.size(); ++i)
        if (allCharacterButtons[i]) allCharacterButtons[i]->UpdatePriceText(Price(int(i)));
}

void CharacterSelectionPageScript::OnCharacterForBuyClick(int characterIndex, bool isWithAds) {
    DataManager* data = DataManager::Instance();
    // Owned characters stop here, so a tap on one never opens the popup or touches
    // selectedCharacterIndex.
    if (!data || data->ReturnCharacterLockState(characterIndex) != 0) return;
    // Stored before the popup can be answered, because BuyCharacter and both reward methods take
    // no index and read it from here.
    selectedCharacterIndex = characterIndex;
    const int price = Price(characterIndex);
    if (ConfirmBuyCharacter* popup = ConfirmBuyCharacterPopup.get()) {
        popup->ToggleWindow(true);
        popup->UpdatePriceText(price);
        // Having exactly the price is enough: 500 diamonds against a price of 500 pass true and
        // offer the purchase, 499 pass false and bring the not-enough message.
        popup->UpdateAllInfo(characterIndex, price, data->CurrentGlobalData.CurrencyPoints >= price,
                             isWithAds);
    }
    if (CharacterObjectButtonScript* b = button(characterIndex))
        ReturnDelegateFunctionForAdsReward(b->CharacterRewardType);
    if (auto* back = AndroidBackButtonSubscriptionHolder::Instance(); back && ConfirmBuyCharacterPopup) {
        // The page's own back action waits behind the popup's, so closing the popup gives it back.
        back->PendingOnBackButton(back->currentSubscribedAction);
        engine::Ref<ConfirmBuyCharacter> popup = ConfirmBuyCharacterPopup;
        // This action only hides the popup. The popup's own buttons go through
        // CloseAndReleaseBackKey, which also unsubscribes.
        back->SubscribeOnBackButton(BackAction(
            [popup] {
                if (popup) popup->ToggleWindow(false);
            },
            ConfirmBuyCharacterPopup->gameObject()));
    }
    PlayClickSound();
}

// Picks the reward handler and the count shown by the card's reward type. With two advertisements
// watched, With_3_ads shows "2/3"; With_5_ads reads the other counter and shows a total of 5. Any
// other type leaves the stored handler and the count text as they are.
void CharacterSelectionPageScript::ReturnDelegateFunctionForAdsReward(
    CharacterRewardType characterRewardType) {
    const DataManager* data = DataManager::Instance();
    ConfirmBuyCharacter* popup = ConfirmBuyCharacterPopup.get();
    if (!data || !popup) return;
    engine::Ref<CharacterSelectionPageScript> self(*this);
    if (characterRewardType == CharacterRewardType::With_3_ads) {
        popup->UpdateRewardOnAdWatch(OstrelStudiosManager::SubctribeOnAdReward(
            [self] {
                if (self) self->RewardFor_Character03_ADS();
            },
            gameObject()));
        popup->UpdateAdsCountText(data->CurrentGlobalData.Character_03_ADS_Complete, 3);
    } else if (characterRewardType == CharacterRewardType::With_5_ads) {
        popup->UpdateRewardOnAdWatch(OstrelStudiosManager::SubctribeOnAdReward(
            [self] {
                if (self) self->RewardFor_Character05_ADS();
            },
            gameObject()));
        popup->UpdateAdsCountText(data->CurrentGlobalData.Character_06_ADS_Complete, 5);
    }
}

void CharacterSelectionPageScript::BuyCharacter() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // Copied because showOwned may run much later, after the purchase moment, and must still
    // refresh the card that was bought.
    const int bought = selectedCharacterIndex;
    // A second press while the purchase plays buys nothing more.
    if (data->ReturnCharacterLockState(bought) != 0) return;
    // The change is passed as a negative amount: a price of 300 is handed over as -300.
    data->UpdateCurrencyPoints(-Price(bought));
    data->UpdateCharacterLockState(bought, 1);
    // The record takes the whole purchase at once, so cutting the moment short never loses it.
    data->CurrentGlobalData.SelectedCharacter = bought;
    engine::Ref<CharacterSelectionPageScript> self(*this);
    // The card, the page's balance and the gameplay balance are refreshed together at the end of
    // the purchase moment, or at once when there is no popup to play it. The record is already
    // complete by then, so a page that is gone costs only the refresh.
    auto showOwned = [self, bought] {
        if (!self) return;
        if (CharacterObjectButtonScript* b = self->button(bought)) b->CheckLockStateForSelect();
        self->UpdateCurrencyText();
        shop_scenes::RefreshGameplayCurrency();
    };
    if (ConfirmBuyCharacter* popup = ConfirmBuyCharacterPopup.get())
        popup->PlayPurchaseMoment(bought, showOwned);
    else
        showOwned();
}

void CharacterSelectionPageScript::RewardFor_Character03_ADS() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->CurrentGlobalData.Character_03_ADS_Complete += 1;
    // Tested after the increment: a count of 1 becomes 2 and just refreshes the counters, while 2
    // becomes 3 and unlocks the character at index 3.
    if (data->CurrentGlobalData.Character_03_ADS_Complete == 3) {
        data->CurrentGlobalData.CharatersLockState[3] = 1;
        if (CharacterObjectButtonScript* b = button(selectedCharacterIndex)) b->CheckLockStateForSelect();
        if (OstrelStudiosManager* services = OstrelStudiosManager::Instance())
            services->OnCustomLogEvent("Reward from ad : Character 4(PILOR)");
    } else {
        for (auto& b : charactersWithAds)
            if (b) b->RefreshAdsCount();
    }
}

// Despite the 05 in its name, this works on the 06 counter and on lock slot 6. The test follows
// the increment, so the reward that takes the count from 4 to 5 is the one that unlocks.
void CharacterSelectionPageScript::RewardFor_Character05_ADS() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->CurrentGlobalData.Character_06_ADS_Complete += 1;
    if (data->CurrentGlobalData.Character_06_ADS_Complete > 4) {
        data->CurrentGlobalData.CharatersLockState[6] = 1;
        if (CharacterObjectButtonScript* b = button(selectedCharacterIndex)) b->CheckLockStateForSelect();
        if (OstrelStudiosManager* services = OstrelStudiosManager::Instance())
            services->OnCustomLogEvent("Reward from ad : Character 7(TUVEN)");
    } else {
        for (auto& b : charactersWithAds)
            if (b) b->RefreshAdsCount();
    }
}

void CharacterSelectionPageScript::ToggleRewardedButton(bool toggle) {
    // Changes only whether the button reacts. Whether it is visible is decided by UpdateAllInfo in
    // the popup.
    if (ConfirmBuyCharacterPopup)
        if (engine::ui::Button* ad = ConfirmBuyCharacterPopup->RequestRewardedAdButton())
            ad->interactable = toggle;
}

// Alternates between waiting for a connection and waiting for its loss, so the button is switched
// on a change and not on every check. The wait at the top of each pass damps a flickering
// connection: lost at second 10 and back at 10.5, it enables the button again at about second 12.
engine::Routine CharacterSelectionPageScript::CheckForRewardedAdAvailability() {
    while (true) {
        co_await engine::WaitRealtime(2);
        co_await engine::WaitUntil([] { return DataManager::IsConectedToInternet(); });
        ToggleRewardedButton(true);
        co_await engine::WaitUntil([] { return !DataManager::IsConectedToInternet(); });
        ToggleRewardedButton(false);
    }
}

}  // namespace tapway
