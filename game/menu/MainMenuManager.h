/*
 * Declares the component that ties the menu's widgets together. Its public references are filled
 * in from outside, as the level page builder does, and have to be set before Awake for their
 * buttons to respond. Lists are matched by position: page 0 is the main page, 1 the level select
 * and 2 the options, while the world lists follow the order of the worlds.
 */
#pragma once
// The main menu's scene manager: the three pages (main, level select, options), the world buttons with
// their lock state and chapter progress, the offers that unlock worlds 2 and 3 for rewarded
// advertisements, the options page, and the hand-over to the gameplay scene when a level is chosen.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/app/BackAction.h"

namespace tapway {

// Only references and pointers to these types appear below, so their headers are left to the files
// that use their members.
class LanguageChangerText;
class SelectLevelPageScript;
class CharacterSelectionPageScript;
class ResetGameDataPopup;

inline constexpr const char* kMainMenuSceneName = "MainMenu";

class MainMenuManager : public engine::Behaviour<MainMenuManager>,
                        public engine::SceneSingleton<MainMenuManager> {
  public:
    // Zero-based, so a world has 240 levels: ten chapters of 24.
    static constexpr int kLastLevelOfWorld = 239;
    // The last level of the ninth chapter, 9 * 24 - 1. From 216 on the chapter number has two
    // digits and needs no leading zero.
    static constexpr int kLastZeroPaddedLevel = 215;
    // Rewarded videos needed to open the second world; the stored count is capped at this value.
    static constexpr int kWorld02Ads = 3;
    static constexpr int kWorld03Ads = 5;
    // Seconds of real time between a press and its action.
    static constexpr float kButtonDelay = 0.25f;

    // Zero-based. Set by the world buttons and copied to DataManager when a level is started.
    int SelectedGameplayWorld = 0;

    // Scene content.
    std::vector<engine::Ref<engine::ui::CanvasGroup>> allMenuPages;
    engine::Ref<engine::ui::Button> optionsButton;
    engine::Ref<engine::ui::HorizontalScrollSnap> mainMenuScrollSnap;
    engine::Ref<engine::ui::Button> rateUsButton;
    engine::Ref<engine::ui::Button> resetGameData;
    engine::Ref<engine::ui::Button> optionBackButton;
    engine::Ref<engine::ui::Button> optionsSoundOnButton;
    engine::Ref<engine::ui::Button> optionsSoundOffButton;
    engine::Ref<engine::ui::Button> optionsTermsOfServiceButton;
    engine::Ref<engine::ui::Button> optionsPrivacyPolicyButton;
    engine::Vec4 optionsTextEnabledColor{0.98f, 0.75f, 0.3f, 1};
    engine::Vec4 optionsTextDisabledColor{1, 1, 1, 0.35f};
    // Entry 0 is the first world, which is not locked by this class. Entry k from 1 on pairs with
    // entry k - 1 of worldSections and worldSectionsAds.
    std::vector<engine::Ref<engine::ui::Button>> allWorldButtons;
    std::vector<engine::Ref<LanguageChangerText>> allChapterTexts;
    engine::Ref<SelectLevelPageScript> SelectLevelPagesScript;
    engine::Ref<engine::ui::Button> selectLevelsBackButton;
    engine::Ref<CharacterSelectionPageScript> characterSelectionPageScript;
    engine::Ref<engine::Object> resetDataPopupObject;
    engine::Ref<engine::Object> firstCharacterSelectPopup;
    engine::Ref<engine::Object> legalTermsCanvasObject;
    engine::Ref<engine::ui::Button> adsButtonWorld_02;
    engine::Ref<engine::ui::Text> adsRewardCountWorld_02;
    engine::Ref<engine::ui::Button> adsButtonWorld_03;
    engine::Ref<engine::ui::Text> adsRewardCountWorld_03;
    std::vector<engine::Ref<engine::Object>> worldSections;
    std::vector<engine::Ref<engine::Object>> worldSectionsAds;
    // Enabled and disabled together, whichever world each one belongs to.
    std::vector<engine::Ref<engine::ui::Button>> worldSectionsAdsButtons;

    void Awake() override;
    void Start() override;

    void GoToPage(int pageIndex);
    void SetLastActivePage();
    int lastActivePage() const { return lastActivePageIndex; }
    CharacterSelectionPageScript* GetCharacterSelectionPageScript() const {
        return characterSelectionPageScript.get();
    }
    // Changes the page only. Unlike LeaveOptions, it leaves the back key's actions as they are.
    void OnOptionsBackButton() { GoToPage(lastActivePageIndex); }
    void OnRateUsButton();
    void OnResetGameData();
    void OnTapSoundButtonOn();
    void OnTapSoundButtonOff();
    void UpdateSoundToggle();
    void MainMenuScrollGoToPage(int screenIndex);
    bool CheckForTheFirstCharacterSelect() const;
    bool CheckLevelsForWorldUnlock(int currentWorld) const;
    void UpdateChapterTextsOnWorlds();
    void RewardFor_World02_ADS();
    void RewardFor_World03_ADS();
    void UpdateWorldAdsLockState();
    void OpenPrivacyPolicyURL();
    void OpenTermsOfServiceURL();
    void ButtonActionWithDelay(std::function<void()> action, float delay);
    void OnLevelPlay(int selectedLevel, int localLevelIndex, int selectedChapter);

    // "01/10" ... "09/10" up to level index 215, then "10/10".
    static std::string ChapterProgressText(int highestUnlocked, int maxChapters);

  private:
    engine::Routine OnChangeScreenCo(int screenIndex);
    engine::Routine OnLevelsActivePageCo();
    engine::Routine ButtonActionWithDelayCo(std::function<void()> action, float delay);
    engine::Routine CheckForAvailableRewardAds();
    void BindButtons();
    void OpenPage(int pageIndex);  // runs a page change on the menu's own page handler
    void SetWorldPanel(size_t section, bool adsPanel);
    void SetAdsButtonsInteractable(bool interactable);
    // Back to the page the options were opened from, its back action parked to take over again.
    void LeaveOptions();
    BackAction LeaveOptionsAction();

    // Starts at the main page, which is where leaving the options leads if no open page was
    // recorded.
    int lastActivePageIndex = 0;
    // The back action of the page beneath the options. It is kept as a member because the options
    // can be left long after the handler that opened them has returned.
    BackAction backBeforeOptions_;
};

}  // namespace tapway
