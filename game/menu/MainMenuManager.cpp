/*
 * Runs the main menu from its first frame to the start of a level. Awake binds the buttons, and
 * Start reads the progress record to set the music, the world locks and the popups. Pages are
 * switched through their canvas groups, while the back key's action is swapped alongside them.
 * World locks are worked out from the record in one check, which both the reward handlers and a
 * background routine watching the connection use to refresh the panels. Choosing a level writes
 * the choice to DataManager and then loads the gameplay scene.
 */
#include "game/menu/MainMenuManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/ClickSound.h"
#include "game/app/LevelLoader.h"
#include "game/audio/SoundManager.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/core/BuildSettings.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/menu/OptionsPopups.h"
#include "game/menu/SelectLevelPageScript.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {
namespace {

// May be null, so callers test the result before they subscribe or release an action.
AndroidBackButtonSubscriptionHolder* BackKey() { return AndroidBackButtonSubscriptionHolder::Instance(); }

void OpenUrl(std::string_view url) {
    if (engine::Platform* platform = engine::Platform::Get()) platform->OpenURL(std::string(url));
}

// Events are dropped when there is no services manager.
void LogEvent(const std::string& text) {
    if (OstrelStudiosManager* services = OstrelStudiosManager::Instance()) services->OnCustomLogEvent(text);
}

}  // namespace

// BindButtons works on the button references as they stand at this moment and skips the null ones,
// so a button assigned later gets no handler from here. The time scale is set back to 1 in case
// the previous scene left it changed.
void MainMenuManager::Awake() {
    SetInstance(this);
    if (engine::Platform* platform = engine::Platform::Get()) {
        platform->SetScreenSleep(false);
        platform->SetTargetFrameRate(120);
    }
    engine::Time::SetTimeScale(1);
    BindButtons();
}

void MainMenuManager::BindButtons() {
    using engine::ui::Button;
    auto bind = [](engine::Ref<Button>& button, std::function<void()> handler) {
        if (button) button->onClick.AddListener(std::move(handler));
    };
    engine::Object& owner = gameObject();
    // The current page has to be recorded before GoToPage(2), which sets every other page's alpha
    // to 0. In the opposite order the options page would be recorded as the page to return to.
    bind(optionsButton, [this] {
        SetLastActivePage();
        GoToPage(2);
        PlayClickSound();
        if (auto* back = BackKey()) {
            // The page under the options keeps its own back action for when the options close.
            backBeforeOptions_ = back->currentSubscribedAction;
            back->SubscribeOnBackButton(LeaveOptionsAction());
            back->PendingOnBackButton(backBeforeOptions_);
        }
    });
    bind(rateUsButton, [this] {
        PlayClickSound();
        ButtonActionWithDelay([this] { OnRateUsButton(); }, kButtonDelay);
    });
    bind(resetGameData, [this] {
        OnResetGameData();
        PlayClickSound();
    });
    // LeaveOptions parks the underlying page's back action, and only then is the options' own
    // action released. Releasing first would leave nothing parked by this exit to take over.
    bind(optionBackButton, [this] {
        LeaveOptions();
        PlayClickSound();
        if (auto* back = BackKey()) back->UnsubscribeOnBackButton();
    });
    bind(optionsSoundOnButton, [this] {
        OnTapSoundButtonOn();
        PlayClickSound();
    });
    bind(optionsSoundOffButton, [this] {
        OnTapSoundButtonOff();
        PlayClickSound();
    });
    bind(optionsTermsOfServiceButton, [this] {
        OpenTermsOfServiceURL();
        PlayClickSound();
    });
    bind(optionsPrivacyPolicyButton, [this] {
        OpenPrivacyPolicyURL();
        PlayClickSound();
    });
    for (size_t k = 0; k < allWorldButtons.size(); ++k) {
        // The index is captured by value, so each button keeps its own world: the third button
        // selects world 2. The selection is stored before the level page refreshes, and the page
        // itself opens at the end of the frame.
        bind(allWorldButtons[k], [this, k, &owner] {
            SelectedGameplayWorld = int(k);
            if (SelectLevelPagesScript) SelectLevelPagesScript->RefreshInfoAndData();
            StartRoutine(OnLevelsActivePageCo());
            if (auto* back = BackKey())
                back->SubscribeOnBackButton(BackAction([this] { GoToPage(0); }, owner));
            PlayClickSound();
        });
    }
    bind(selectLevelsBackButton, [this] {
        GoToPage(0);
        if (auto* back = BackKey()) back->UnsubscribeOnBackButton();
        PlayClickSound();
    });
    // Makes the handler for one offer from the member function that grants its reward. The reward
    // is subscribed before the delayed video request, so it is in place when the video starts.
    // There is one static slot, so pressing another offer replaces the earlier subscription.
    auto adsOffer = [this, &owner](void (MainMenuManager::*reward)()) {
        return [this, &owner, reward] {
            OstrelStudiosManager::SubscribedOnRewardDelegate =
                OstrelStudiosManager::SubctribeOnAdReward([this, reward] { (this->*reward)(); }, owner);
            ButtonActionWithDelay(
                [] {
                    if (OstrelStudiosManager* services = OstrelStudiosManager::Instance())
                        services->ShowRewardedVideoAd();
                },
                kButtonDelay);
        };
    };
    bind(adsButtonWorld_02, adsOffer(&MainMenuManager::RewardFor_World02_ADS));
    bind(adsButtonWorld_03, adsOffer(&MainMenuManager::RewardFor_World03_ADS));
}

// Nothing here runs without a progress store. The record is brought up to date first, because the
// chapter texts, sound state, start page, locks and popups below are all read from it.
void MainMenuManager::Start() {
    DataManager* data = DataManager::Instance();
    if (!data) {
        engine::log::Error("Main menu started without a progress store");
        return;
    }
    // A reset of all progress has just happened: the same store starts again from the default record.
    if (data->DeletingData) data->InitDataManager();
    UpdateChapterTextsOnWorlds();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetMusicVolume(1.0f);
        sound->PlayMusic(SoundManager::MusicType::MainMenuMusic);
    }
    UpdateSoundToggle();
    StartRoutine(OnChangeScreenCo(data->MainMenuStartPage));
    // The first world has no lock, so the loop starts at 1. Button k asks about world k - 1: the
    // second world's button depends on how far the first world has been played or on its
    // advertisements.
    for (size_t k = 1; k < allWorldButtons.size(); ++k)
        if (allWorldButtons[k]) allWorldButtons[k]->interactable = CheckLevelsForWorldUnlock(int(k) - 1);
    if (data->CurrentGlobalData.LegalTermsAccepted == 0 && legalTermsCanvasObject)
        legalTermsCanvasObject->SetActive(true);
    if (CheckForTheFirstCharacterSelect() && firstCharacterSelectPopup)
        firstCharacterSelectPopup->SetActive(true);
    UpdateWorldAdsLockState();
    StartRoutine("CheckForAvailableRewardAds", CheckForAvailableRewardAds());
}

// Hides all pages before showing the chosen one, so at most one is visible and takes input. Pages
// are switched through alpha, interactable and blocksRaycasts, and their objects stay active. An
// index that is out of range or points at an empty entry leaves every page hidden and logs an
// error.
void MainMenuManager::GoToPage(int pageIndex) {
    for (auto& page : allMenuPages) {
        if (!page) continue;
        page->alpha = 0;
        page->interactable = false;
        page->blocksRaycasts = false;
    }
    if (pageIndex < 0 || size_t(pageIndex) >= allMenuPages.size() || !allMenuPages[size_t(pageIndex)]) {
        engine::log::Error("Main menu has no page ", pageIndex);
        return;
    }
    engine::ui::CanvasGroup& page = *allMenuPages[size_t(pageIndex)];
    page.alpha = 1;
    page.interactable = true;
    page.blocksRaycasts = true;
}

// Recognises the open page by an alpha of exactly 1, the value GoToPage writes. A page faded to
// anything less would not be found, and the earlier index would be kept.
void MainMenuManager::SetLastActivePage() {
    for (size_t i = 0; i < allMenuPages.size(); ++i)
        if (allMenuPages[i] && allMenuPages[i]->alpha == 1.0f) lastActivePageIndex = int(i);
}

void MainMenuManager::OnRateUsButton() { OpenUrl(settings::StorePageURL()); }

// While the popup is open the back key declines the reset, and the action that leaves the options
// is parked underneath. The handler holds a Ref and checks it when it runs, so a popup that has
// gone by then is ignored.
void MainMenuManager::OnResetGameData() {
    if (!resetDataPopupObject) return;
    resetDataPopupObject->SetActive(true);
    AndroidBackButtonSubscriptionHolder* back = BackKey();
    if (!back) return;
    if (auto* popup = resetDataPopupObject->GetComponent<ResetGameDataPopup>()) {
        const engine::Ref<ResetGameDataPopup> ref(popup);
        back->SubscribeOnBackButton(BackAction(
            [ref] {
                if (ResetGameDataPopup* p = ref.get()) p->OnDeclineButton();
            },
            *resetDataPopupObject));
    }
    back->PendingOnBackButton(LeaveOptionsAction());
}

void MainMenuManager::LeaveOptions() {
    GoToPage(lastActivePageIndex);
    // Parked, so the release that follows every way out hands the page's own back action back.
    if (auto* back = BackKey()) back->PendingOnBackButton(backBeforeOptions_);
}

// Tied to the menu's own object. It is made afresh both when the options open and when the reset
// popup covers them.
BackAction MainMenuManager::LeaveOptionsAction() {
    return BackAction([this] { LeaveOptions(); }, gameObject());
}

void MainMenuManager::OnTapSoundButtonOn() {
    if (DataManager* data = DataManager::Instance()) data->CurrentGlobalData.SoundValue = 1;
    UpdateSoundToggle();
}

void MainMenuManager::OnTapSoundButtonOff() {
    if (DataManager* data = DataManager::Instance()) data->CurrentGlobalData.SoundValue = 0;
    UpdateSoundToggle();
}

// Brings the two option labels and the music in line with the stored value. Only 1 counts as on,
// and without a progress store the sound is treated as on.
void MainMenuManager::UpdateSoundToggle() {
    DataManager* data = DataManager::Instance();
    const bool on = !data || data->CurrentGlobalData.SoundValue == 1;
    auto colour = [](engine::Ref<engine::ui::Button>& button, engine::Vec4 c) {
        if (!button) return;
        // The text is looked up on the button's own object, not among its children, so a button
        // with a separate label object keeps its colour.
        if (auto* text = button->gameObject().GetComponent<engine::ui::Text>()) text->color = c;
    };
    colour(optionsSoundOnButton, on ? optionsTextEnabledColor : optionsTextDisabledColor);
    colour(optionsSoundOffButton, on ? optionsTextDisabledColor : optionsTextEnabledColor);
    if (SoundManager* sound = SoundManager::Instance()) on ? sound->OnUnMuteMusic() : sound->OnMuteMusic();
}

void MainMenuManager::MainMenuScrollGoToPage(int screenIndex) {
    if (mainMenuScrollSnap) mainMenuScrollSnap->GoToScreen(screenIndex);
}

engine::Routine MainMenuManager::OnChangeScreenCo(int screenIndex) {
    co_await engine::EndOfFrame();
    MainMenuScrollGoToPage(screenIndex);
}

engine::Routine MainMenuManager::OnLevelsActivePageCo() {
    co_await engine::EndOfFrame();
    GoToPage(1);
}

// True when no character has the state 1, which makes Start show the first selection popup. An
// empty list also gives true, while a missing store gives false and so no popup.
bool MainMenuManager::CheckForTheFirstCharacterSelect() const {
    DataManager* data = DataManager::Instance();
    if (!data) return false;
    for (size_t i = 0; i < data->CurrentGlobalData.CharatersLockState.size(); ++i)
        if (data->ReturnCharacterLockState(int(i)) == 1) return false;
    return true;
}

// Tells whether the world after currentWorld is open. For 0 that is the second world, which opens
// after three counted advertisements or once the highest unlocked level of world 0 is 239. Worlds
// from index 2 on have no advertisement route, and without a store the answer is false.
bool MainMenuManager::CheckLevelsForWorldUnlock(int currentWorld) const {
    DataManager* data = DataManager::Instance();
    if (!data) return false;
    const GlobalData& record = data->CurrentGlobalData;
    if (currentWorld == 0 && record.World_02_ADS_Complete > kWorld02Ads - 1) return true;
    if (currentWorld == 1 && record.World_03_ADS_Complete > kWorld03Ads - 1) return true;
    return data->ReturnHighestLevelUnlocked(currentWorld) == kLastLevelOfWorld;
}

// A chapter spans 24 levels. Level index 215 gives 215 / 24 + 1 = 9, shown as "09/10" when there
// are ten chapters, and 216 gives "10/10" without the padding zero.
std::string MainMenuManager::ChapterProgressText(int highestUnlocked, int maxChapters) {
    const int chapter = highestUnlocked / 24 + 1;
    const std::string value = std::to_string(chapter) + "/" + std::to_string(maxChapters);
    return highestUnlocked <= kLastZeroPaddedLevel ? "0" + value : value;
}

void MainMenuManager::UpdateChapterTextsOnWorlds() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // Text k shows the progress of world k, so the list has to be in world order. The pass stops
    // at the first empty entry or inactive parent, and the texts after it are left as they were.
    for (size_t k = 0; k < allChapterTexts.size(); ++k) {
        LanguageChangerText* text = allChapterTexts[k].get();
        if (!text) break;
        engine::Transform* parent = text->transform().parent();
        if (parent && !parent->gameObject().activeInHierarchy()) break;
        text->ApplyValueString(
            ChapterProgressText(data->ReturnHighestLevelUnlocked(int(k)), data->MaxChapters));
    }
}

// The count is a reference into the progress record, so adding to it changes the stored progress
// directly. It is held at three: a third video takes it from 2 to 3, logs the event, and the
// refresh at the end then finds the world open.
void MainMenuManager::RewardFor_World02_ADS() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    int32_t& count = data->CurrentGlobalData.World_02_ADS_Complete;
    count += 1;
    if (count > kWorld02Ads - 1) {
        count = kWorld02Ads;
        LogEvent("Reward from ad : World 2");
    }
    UpdateWorldAdsLockState();
}

// Works like the reward for world 2, with five videos needed.
void MainMenuManager::RewardFor_World03_ADS() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    int32_t& count = data->CurrentGlobalData.World_03_ADS_Complete;
    count += 1;
    if (count > kWorld03Ads - 1) {
        count = kWorld03Ads;
        LogEvent("Reward from ad : World 3");
    }
    UpdateWorldAdsLockState();
}

// Section 0 belongs to the second world, because the first has no lock. The normal panel and the
// offer panel get opposite states, and either list may be shorter or have empty entries.
void MainMenuManager::SetWorldPanel(size_t section, bool adsPanel) {
    if (section < worldSections.size() && worldSections[section])
        worldSections[section]->SetActive(!adsPanel);
    if (section < worldSectionsAds.size() && worldSectionsAds[section])
        worldSectionsAds[section]->SetActive(adsPanel);
}

void MainMenuManager::SetAdsButtonsInteractable(bool interactable) {
    for (auto& button : worldSectionsAdsButtons)
        if (button) button->interactable = interactable;
}

void MainMenuManager::UpdateWorldAdsLockState() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const GlobalData& record = data->CurrentGlobalData;
    // Before the tutorial has been played no offers are shown: each later world gets its normal
    // panel, and its button and counter stay untouched.
    if (record.PlayedTutorial == 0) {
        for (size_t k = 1; k < allWorldButtons.size(); ++k) SetWorldPanel(k - 1, false);
        return;
    }
    if (adsRewardCountWorld_02)
        adsRewardCountWorld_02->text =
            std::to_string(record.World_02_ADS_Complete) + "/" + std::to_string(kWorld02Ads);
    if (adsRewardCountWorld_03)
        adsRewardCountWorld_03->text =
            std::to_string(record.World_03_ADS_Complete) + "/" + std::to_string(kWorld03Ads);
    for (size_t k = 1; k < allWorldButtons.size(); ++k) {
        const bool unlocked = CheckLevelsForWorldUnlock(int(k) - 1);
        if (allWorldButtons[k]) allWorldButtons[k]->interactable = unlocked;
        // An offer needs both a locked world and a connection. A locked world shows its normal
        // panel while offline, with its button disabled by the line above.
        SetWorldPanel(k - 1, !unlocked && DataManager::IsConectedToInternet());
    }
}

engine::Routine MainMenuManager::CheckForAvailableRewardAds() {
    // One loop stands for the routine that starts itself again by name.
    for (;;) {
        // Real time is used so the wait does not depend on the time scale. The panels are then set
        // once for each period online, since the routine goes on to wait for the connection to
        // drop.
        co_await engine::WaitRealtime(2.0);
        co_await engine::WaitUntil([] { return DataManager::IsConectedToInternet(); });
        DataManager* data = DataManager::Instance();
        if (!data) co_return;
        // Usable while any world from the second on is still locked, not only the last one.
        bool anyLocked = false;
        for (size_t k = 1; k < allWorldButtons.size(); ++k) {
            if (data->CurrentGlobalData.PlayedTutorial != 1) {
                SetWorldPanel(k - 1, false);
                continue;
            }
            const bool unlocked = CheckLevelsForWorldUnlock(int(k) - 1);
            SetWorldPanel(k - 1, !unlocked);
            anyLocked = anyLocked || !unlocked;
            // The flag only ever turns true within a pass, so the last call decides. With the
            // second world open and the third locked, the buttons go off at k = 1 and back on at k
            // = 2.
            SetAdsButtonsInteractable(anyLocked);
        }
        co_await engine::WaitUntil([] { return !DataManager::IsConectedToInternet(); });
        SetAdsButtonsInteractable(false);
    }
}

void MainMenuManager::OpenPrivacyPolicyURL() {
    ButtonActionWithDelay([] { OpenUrl(settings::PrivacyPolicyURL()); }, kButtonDelay);
}

void MainMenuManager::OpenTermsOfServiceURL() {
    ButtonActionWithDelay([] { OpenUrl(settings::TermsOfServiceURL()); }, kButtonDelay);
}

// The click sounds at once and the action follows after the delay, so callers that hand over their
// whole work here need no sound of their own.
void MainMenuManager::ButtonActionWithDelay(std::function<void()> action, float delay) {
    PlayClickSound();
    StartRoutine(ButtonActionWithDelayCo(std::move(action), delay));
}

// The action is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine MainMenuManager::ButtonActionWithDelayCo(std::function<void()> action, float delay) {
    co_await engine::WaitRealtime(delay);
    if (action) action();
}

// DataManager carries the choice to the gameplay scene, so all four fields are written before the
// load begins. The world comes from the last world button pressed, the rest from the caller.
void MainMenuManager::OnLevelPlay(int selectedLevel, int localLevelIndex, int selectedChapter) {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->CurrentGameplayWorld = SelectedGameplayWorld;
    data->CurrentGameplayChapter = selectedChapter;
    data->CurrentGameplayLevelIndex = selectedLevel;
    data->CurrentGameplayLevelLocalIndex = localLevelIndex;
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->LoadScene("Gameplay");
    else
        engine::log::Error("No scene loader to start the level");
}

}  // namespace tapway
