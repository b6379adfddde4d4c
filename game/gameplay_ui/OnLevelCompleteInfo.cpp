/*
 * Fills the level-complete panel: it shows the parts, counts diamonds and score up from zero, and
 * can hide the parts again afterwards. Both counting routines raise a shared counter while they
 * run, and the hiding routine waits for it to return to zero before its own delay begins.
 */
#include "game/gameplay_ui/OnLevelCompleteInfo.h"

#include <algorithm>
#include <string>

#include "game/content/ui/MoveIconWithText.h"
#include "game/core/DataManager.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay_ui/ScreenMath.h"
#include "game/localisation/LanguageChangerText.h"

namespace tapway {

int OnLevelCompleteInfo::ReturnIntDigit(int value, int digitIndex) {
    return screen_math::ReturnIntDigit(value, digitIndex);
}

void OnLevelCompleteInfo::UpdateOnLevelFinishedInfo() {
    for (auto& part : totalObjsToActivate)
        if (part) part->SetActive(true);
    // The level flow has already moved on, so the index now reads as the finished level's number.
    if (DataManager* data = DataManager::Instance(); data && levelCompleteText)
        levelCompleteText->ApplyValueString(std::to_string(data->CurrentGameplayLevelLocalIndex));
    StartAnimatingDiamnodsCount();
    StartAnimatingScoreCount();
    if (GameManager* manager = GameManager::Instance(); manager && manager->ArtefactsManager)
        manager->ArtefactsManager->ForceCloseArtefactPopup();
    // A hide still pending from an earlier call would close the panel too soon. A negative delay
    // keeps the panel open.
    StopRoutine("HidePanel");
    if (hideAfterSeconds >= 0) StartRoutine("HidePanel", HidePanelWhenCounted());
}

void OnLevelCompleteInfo::StartAnimatingDiamnodsCount() {
    GameManager* manager = GameManager::Instance();
    // The target is stored at the start, so diamonds gathered later do not change a running count.
    diamondsTarget_ = manager ? manager->GatheredDiamonds : 0;
    StartRoutine(AnimateDiamondsValue(float(diamondsTarget_)));
}

void OnLevelCompleteInfo::StartAnimatingScoreCount() {
    GameManager* manager = GameManager::Instance();
    scoreTarget_ = manager ? manager->GatheredAchivPoints : 0;
    StartRoutine(AnimateScoreValue(float(scoreTarget_)));
}

engine::Routine OnLevelCompleteInfo::AnimateDiamondsValue(float valueToAnimate) {
    const float finalValue = valueToAnimate;
    const float step = screen_math::CountUpStep(finalValue);
    float value = 0;
    diamondsCounted_ = 0;
    MoveIconWithText* icon =
        diamondsText ? diamondsText->gameObject().GetComponent<MoveIconWithText>() : nullptr;
    if (icon) icon->Awake();
    ++runningCounts_;
    // The step test prevents an endless loop, and a target of 0 skips the loop and leaves the text
    // as it was.
    while (value < finalValue && step > 0) {
        // The limit makes the last step land exactly on the target: a step of 3 towards 10 would
        // give 3, 6, 9, 10.
        value = std::min(value + step, finalValue);
        diamondsCounted_ = value;
        if (diamondsText) {
            diamondsText->text = "+" + screen_math::FormatHash(value);
            if (icon) icon->UpdateImageWithText();
        }
        co_await engine::EndOfFrame();
    }
    if (diamondsText && icon) icon->UpdateImageWithText();
    --runningCounts_;
}

// Works like the diamond count, but writes through the localised text, which takes the number as
// its value, and has no icon to move.
engine::Routine OnLevelCompleteInfo::AnimateScoreValue(float valueToAnimate) {
    const float finalValue = valueToAnimate;
    const float step = screen_math::CountUpStep(finalValue);
    float value = 0;
    scoreCounted_ = 0;
    ++runningCounts_;
    while (value < finalValue && step > 0) {
        value = std::min(value + step, finalValue);
        scoreCounted_ = value;
        if (scoreText) scoreText->ApplyValueString(" +" + screen_math::FormatHash(value));
        co_await engine::EndOfFrame();
    }
    --runningCounts_;
}

engine::Routine OnLevelCompleteInfo::HidePanelWhenCounted() {
    // The first frame gives both counts time to register; otherwise a counter still at zero could
    // pass for finished.
    co_await engine::NextFrame();
    co_await engine::WaitUntil([this] { return runningCounts_ <= 0; });
    co_await engine::Wait(hideAfterSeconds);
    // Hides the same parts that UpdateOnLevelFinishedInfo switched on, not the panel's own object.
    for (auto& part : totalObjsToActivate)
        if (part) part->SetActive(false);
}

}  // namespace tapway
