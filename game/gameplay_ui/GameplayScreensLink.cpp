/*
 * Forwards the level flow's calls to the screens that the GameManager holds references to, looking
 * each one up at the moment of the call. ConnectGameplayScreens has to run first: it copies the
 * screen references into the GameManager, adds this link to its object and points the two at each
 * other. A call whose flow or screen is missing does nothing, so the level flow can run with only
 * some of the screens wired.
 */
#include "game/gameplay_ui/GameplayScreensLink.h"

#include "engine/core/Object.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/GameplayScreens.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/StartGameCountdown.h"
#include "game/menu/ArtefactsPageScript.h"

namespace tapway {
namespace {

// The bar is looked up again on each call instead of being cached, so a reference replaced in the
// flow takes effect at once.
LevelProgressStatsUIScript* Bar(const engine::Ref<GameManager>& flow) {
    return flow ? flow->levelProgressStatsScript.get() : nullptr;
}

}  // namespace

void GameplayScreensLink::UpdateStatsOnText() {
    if (LevelProgressStatsUIScript* bar = Bar(flow)) bar->UpdateStatsOnText();
}

void GameplayScreensLink::UpdateProgressBar(int totalJewels, int currentJewels) {
    if (LevelProgressStatsUIScript* bar = Bar(flow)) bar->UpdateProgressBar(totalJewels, currentJewels);
}

void GameplayScreensLink::ToggleHighLightInfo(bool isHighlight) {
    if (LevelProgressStatsUIScript* bar = Bar(flow)) bar->ToggleHighLightInfo(isHighlight);
}

void GameplayScreensLink::CloseStatsBar() {
    if (LevelProgressStatsUIScript* bar = Bar(flow)) bar->CloseStatsBar();
}

// Without a bar the answer is -1, the value the bar itself holds before the first jewel, so it
// differs from 0, which means jewels but no star yet.
int GameplayScreensLink::StarsActivated() const {
    const LevelProgressStatsUIScript* bar = Bar(flow);
    return bar ? bar->StarsActivated : -1;
}

void GameplayScreensLink::StartCountdownForGame() {
    if (StartGameCountdown* countdown = flow ? flow->startGameCountdownScript.get() : nullptr) {
        // The object is switched on first, so the countdown starts on an active object.
        countdown->gameObject().SetActive(true);
        countdown->StartCountdownForGame();
    }
}

// Switching the object on is enough, because the popup's own OnEnable starts its check for reward
// advertisements.
void GameplayScreensLink::ShowLevelFailedScreen() {
    if (LevelFailedPopupScript* failed = flow ? flow->levelFailedPopupScript.get() : nullptr)
        failed->gameObject().SetActive(true);
}

void GameplayScreensLink::UpdateOnLevelFinishedInfo() {
    OnLevelCompleteInfo* info = flow ? flow->onLevelCompleteInfoUI.get() : nullptr;
    // A panel that is not showing ignores the call, so its count-up animations start only where
    // the player can see them.
    if (info && info->gameObject().activeInHierarchy()) info->UpdateOnLevelFinishedInfo();
}

void GameplayScreensLink::HideLevelCompleteInfo() {
    if (OnLevelCompleteInfo* info = flow ? flow->onLevelCompleteInfoUI.get() : nullptr)
        info->gameObject().SetActive(false);
}

void GameplayScreensLink::ShowChapterFinishedScreen(bool isWorldFinished) {
    if (ChapterFinishedPopupScript* popup = flow ? flow->chapterFinishedPopupScript.get() : nullptr) {
        popup->gameObject().SetActive(true);
        // Set after activation, so code that runs while the popup wakes still reads the earlier
        // value; the title has its own call, UpdateChapterFinishedTitle.
        popup->isWorldFinished = isWorldFinished;
    }
}

void GameplayScreensLink::UpdateChapterFinishedTitle() {
    if (ChapterFinishedPopupScript* popup = flow ? flow->chapterFinishedPopupScript.get() : nullptr)
        popup->UpdateTitleText();
}

void GameplayScreensLink::ShowArtefactsPage(bool show) {
    ArtefactsPageScript* page = flow ? flow->artefactsPageScript.get() : nullptr;
    if (!page) return;
    page->gameObject().SetActive(show);
    // The page is filled on opening only, once it is active; closing it leaves its contents alone.
    if (show) page->InitArtefactsPageInfo();
}

void GameplayScreensLink::ShowCharactersPage(bool show) {
    CharacterSelectionPageScript* page = flow ? flow->characterSelectionPageScript.get() : nullptr;
    if (!page) return;
    page->gameObject().SetActive(show);
    if (show) page->InitCharacterPageInfo();
}

void ConnectGameplayScreens(GameManager& flow, const GameplayScreens& screens) {
    // The cast picks the shared wiring base, so only those references are copied and the flow's
    // other state stays as it was. The canvas, start screen and lost-run cue are not part of that
    // base and are left behind.
    static_cast<GameplayScreenWiring&>(flow) = screens;
    auto& link = flow.gameObject().AddComponent<GameplayScreensLink>();
    // The link gets its way back to the flow before the flow can call it.
    link.flow = &flow;
    flow.screens = &link;
}

}  // namespace tapway
