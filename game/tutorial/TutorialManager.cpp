/*
 * Steps the tutorial through its chat boxes: a trigger on the road pauses the player and shows the
 * chat canvas, each counted tap moves chatIndex on, and fixed indices hand control back until the
 * next trigger. Tapping past the last box ends the tutorial. PauseGameForTutorial keeps canvas,
 * tap counting and player state in step.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/app/ClickSound.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

void TutorialManager::Start() {
    DataManager* data = DataManager::Instance();
    if (data && data->CurrentGlobalData.PlayedTutorial == 0 && data->CurrentGameplayWorld == 0) {
        instance_ = this;
        if (tutorialTriggers) tutorialTriggers->SetActive(true);
        if (gameStartupScreen) gameStartupScreen->SetActive(false);
        UpdateChatIndex(0);
        return;
    }
    // Starting in another world first also marks the tutorial played, so a later start in world 0
    // skips it while that value stands.
    if (data && data->CurrentGlobalData.PlayedTutorial == 0) data->CurrentGlobalData.PlayedTutorial = 1;
    engine::Destroy(gameObject());
}

void TutorialManager::Update() {
    if (!allowCountingChats || !engine::Input::GetTapDown()) return;
    if (engine::Time::frameCount() <= countingSince_) return;
    chatIndex += 1;
    if (chatIndex == int(allChatBoxes.size())) {
        OnTutorialFinish();
        return;
    }
    UpdateChatIndex(chatIndex);
    PlayClickSound();
}

void TutorialManager::UpdateChatIndex(int index) {
    // Index 4 hides the canvas and starts the level, so box 4, made visible below, is first seen
    // when the next trigger reopens the canvas.
    if (chatIndex == 4) {
        PauseGameForTutorial(false, false);
        if (GameManager* game = GameManager::Instance()) game->OnGameStart(true, false);
    }
    // The pause call first lets the player run, then ShowOnlyTap stops it again, so the runner
    // stays at the move until the prompt is tapped.
    if (chatIndex == 5) PauseGameForTutorial(false, true);
    if (chatIndex == 6) PauseGameForTutorial(false, true);
    for (auto& box : allChatBoxes)
        if (box) box->alpha = 0;
    if (index >= 0 && size_t(index) < allChatBoxes.size() && allChatBoxes[size_t(index)])
        allChatBoxes[size_t(index)]->alpha = 1;
}

void TutorialManager::PauseGameForTutorial(bool isActive, bool withTapAfter) {
    if (tutorialCanvas) tutorialCanvas->SetActive(isActive);
    if (isActive && !allowCountingChats) countingSince_ = engine::Time::frameCount();
    allowCountingChats = isActive;
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(!isActive);
    if (withTapAfter) ShowOnlyTap();
}

void TutorialManager::ShowOnlyTap() {
    if (tutorialTapCanvas) tutorialTapCanvas->SetActive(true);
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(false);
}

void TutorialManager::OnTutorialFinish() {
    PauseGameForTutorial(false, false);
    if (DataManager* data = DataManager::Instance()) data->CurrentGlobalData.PlayedTutorial = 1;
    gameObject().SetActive(false);
    if (pauseButton) pauseButton->SetActive(true);
}

}  // namespace tapway
