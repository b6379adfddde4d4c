/*
 * Fills the level-select page from the saved lock states and stars of the world selected in the
 * main menu. RefreshInfoAndData is the entry point: it updates the texts and the bar, then the
 * buttons, and last starts a routine that scrolls to the tab the button pass worked out. Levels
 * are stored in one list across all worlds, so a button's index is offset by the world's first
 * level before its data is read. The arrows are handled by the shared paging helpers.
 */
#include "game/menu/SelectLevelPageScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/menu/LevelButtonSelect.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/PageIndicators.h"

namespace tapway {

void SelectLevelPageScript::Start() {
    // Taken before Update starts swinging the arrow, so it is the true rest position.
    rightArrowStaticPos = paging::LocalX(pageArrows[1]);
    OnIndicatorUpdate();
}

void SelectLevelPageScript::Update() {
    paging::SwingArrows(pageArrows, rightArrowStaticPos, engine::Time::time());
}

void SelectLevelPageScript::RefreshInfoAndData() {
    UpdateWorldText();
    UpdateChapterText();
    UpdateProgressFillBar();
    InitLevelButtonsInfo();
    // Comes after InitLevelButtonsInfo, which sets currentPageToGo for the routine.
    StartRoutine("WaitForFrameEndToToggleScreen", WaitForFrameEndToToggleScreen());
}

void SelectLevelPageScript::UpdateWorldText() {
    MainMenuManager* menu = MainMenuManager::Instance();
    if (selectedWorldText && menu)
        selectedWorldText->ApplyValueString(std::to_string(menu->SelectedGameplayWorld + 1));
}

void SelectLevelPageScript::UpdateChapterText() {
    // Without a scroll snap the page counts as 0. If the page has no tab, the error is logged and
    // selectedChapter keeps its last value, which is still shown.
    const int page = levelsPageScrollSnap ? levelsPageScrollSnap->CurrentPage() : 0;
    if (size_t(page) < allLevelsTab.size() && allLevelsTab[size_t(page)])
        selectedChapter = allLevelsTab[size_t(page)]->SelectedChapter;
    else
        engine::log::Error("Level select has no tab for page ", page);
    const std::string number = std::to_string(selectedChapter);
    if (selectedChapterText)
        selectedChapterText->ApplyValueString(selectedChapter <= 9 ? "0" + number : number);
    OnIndicatorUpdate();
}

float SelectLevelPageScript::WorldProgress(std::span<const int32_t> lockStates,
                                           std::span<const int32_t> stars, int firstLevel, int levels) {
    float unlocked = 0, starShare = 0;
    // Stops at the end of the saved lock states; levels beyond it add nothing but still count in
    // the divisor. Missing star entries count as 0.
    for (int g = firstLevel; g < firstLevel + levels && size_t(g) < lockStates.size(); ++g) {
        if (lockStates[size_t(g)] == 1) unlocked += 1;
        const int32_t s = size_t(g) < stars.size() ? stars[size_t(g)] : 0;
        if (s == 3)
            starShare += 1.0f;
        else if (s == 2)
            starShare += 0.66f;
        else if (s == 1)
            starShare += 0.33f;
    }
    // Of 240 levels, 12 unlocked with ten at three stars and one at two give (6 + 5.33) / 240,
    // about 0.047. The bar is full only when each level is unlocked with three stars.
    return (unlocked * 0.5f + starShare * 0.5f) / float(levels);
}

void SelectLevelPageScript::UpdateProgressFillBar() {
    DataManager* data = DataManager::Instance();
    MainMenuManager* menu = MainMenuManager::Instance();
    if (!data || !menu || !levelsProgressFillBar) return;
    // Levels per world, which is also the distance between the first levels of two neighbouring
    // worlds.
    const int n = data->MaxChapters * data->MaxLevels;
    levelsProgressFillBar->fillAmount =
        WorldProgress(data->CurrentGlobalData.LevelsLockState, data->CurrentGlobalData.AllLevelStars,
                      n * menu->SelectedGameplayWorld, n);
}

void SelectLevelPageScript::InitLevelButtonsInfo() {
    DataManager* data = DataManager::Instance();
    MainMenuManager* menu = MainMenuManager::Instance();
    if (!data || !menu) return;
    const int world = menu->SelectedGameplayWorld;
    const int base = data->MaxChapters * data->MaxLevels * world;
    int count = 0;
    for (size_t i = 0; i < allLevelButtons.size(); ++i) {
        LevelButtonSelect* button = allLevelButtons[i].get();
        if (!button) continue;
        const int g = base + int(i);
        const int stars = data->ReturnLevelStarsData(g);
        const int lock = data->ReturnLevelLockState(g);
        button->ReciveColors(disabledColor, highlightedColor);
        // Numbers restart at 1 after MaxLevels, so each chapter counts from 1. An empty slot is
        // skipped before this line and uses up no number, while g and levelNumber still follow the
        // slot index.
        count = count >= data->MaxLevels ? 1 : count + 1;
        button->UpdateLevelButtonInfo(count, stars);
        button->UpdateLockState(lock == 0);
        button->levelNumber = int(i);
    }
    const int highest = data->ReturnHighestLevelUnlocked(world);
    // Runs after the loop so that the refill does not come after the highlight. The index is local
    // to the world, like the button list.
    if (highest >= 0 && size_t(highest) < allLevelButtons.size() && allLevelButtons[size_t(highest)])
        allLevelButtons[size_t(highest)]->UpdateButtonAndTextOnState(LevelButtonSelect::Highlighted);
    // Integer division picks the tab: level index 29 is on tab 29 / 12 = 2.
    currentPageToGo = highest / kLevelsPerTab;
}

void SelectLevelPageScript::OnIndicatorUpdate() {
    const int page = levelsPageScrollSnap ? levelsPageScrollSnap->CurrentPage() : 0;
    paging::ShowArrowsFor(pageArrows, page, int(allLevelsTab.size()));
}

engine::Routine SelectLevelPageScript::WaitForFrameEndToToggleScreen() {
    // The target tab is read after the wait, so the scroll uses the value current at the end of
    // the frame.
    co_await engine::EndOfFrame();
    if (levelsPageScrollSnap) levelsPageScrollSnap->GoToScreen(currentPageToGo);
}

}  // namespace tapway
