#pragma once
// The "MainMenu" scene headless on a 1080x1920 screen, with the lasting managers of a real run, and the
// gameplay scene behind it on a hand-built chapter.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/LevelLoader.h"
#include "game/menu/LevelButtonSelect.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/OptionsPopups.h"
#include "game/menu/SelectLevelPageScript.h"
#include "game/scenes/StartupScene.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/OstrelStudiosManager.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {

inline LevelLayout ShortLevel() { return RoadBuilder(3.0f).Straight(6).Side(+1, 1).Straight(1).Finish(); }

class MenuWorld : public ScreensWorld {
  public:
    explicit MenuWorld(const LevelLayout& level = ShortLevel()) : ScreensWorld(level) {
        ostrelKit::AnalyticsLog::Shared().Reset();
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        CreateLastingManagers();
        Frames(1);
    }
    ~MenuWorld() {
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        ostrelKit::AnalyticsLog::Shared().Reset();
    }

    // Loads the menu at once and plays its first frames (the start page is taken at the end of the first).
    void LoadMenu() {
        engine().scenes().LoadScene(kMainMenuSceneName);
        Frames(2);
    }
    // The menu as a returning player meets it: the terms accepted and the tutorial played.
    void LoadMenuAsReturningPlayer() {
        store().CurrentGlobalData.LegalTermsAccepted = 1;
        store().CurrentGlobalData.PlayedTutorial = 1;
        LoadMenu();
    }
    // Waits for a load through the loading screen to end.
    bool WaitForLoad(double seconds = 10) {
        return RunUntil([] { return LevelLoader::Instance() && !LevelLoader::Instance()->isLoading(); },
                        seconds);
    }

    MainMenuManager& menu() { return *MainMenuManager::Instance(); }
    SelectLevelPageScript& levels() { return *menu().SelectLevelPagesScript; }
    AndroidBackButtonSubscriptionHolder& back() { return *AndroidBackButtonSubscriptionHolder::Instance(); }
    // The page in front (alpha 1), or -1.
    int shownPage() {
        int shown = -1;
        for (size_t i = 0; i < menu().allMenuPages.size(); ++i)
            if (menu().allMenuPages[i]->alpha == 1.0f) shown = shown == -1 ? int(i) : -2;
        return shown;
    }
    void Press(engine::ui::Button& button) {
        Tap(button);
        Frames(2);
    }
    void PressBack() {
        BackKey();
        Frames(2);
    }
    // Pages the main screen over to a world and taps its button.
    void OpenWorld(int world) {
        menu().mainMenuScrollSnap->GoToScreen(world + 1);
        Frames(1);
        Press(*menu().allWorldButtons[size_t(world)]);
    }
    void AcceptLegalTerms() {
        if (menu().legalTermsCanvasObject->activeSelf())
            Press(*menu()
                       .legalTermsCanvasObject->GetComponent<LegalTermsPanelScript>()
                       ->acceptLegalTermsButton);
    }
    void UnlockLevels(int world, int count) {
        for (int i = 0; i < count; ++i)
            store().CurrentGlobalData.LevelsLockState[size_t(world * 240 + i)] = 1;
    }
};

}  // namespace tapway::scenario
