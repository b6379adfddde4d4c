/*
 * Shows the share of stars earned over the finished chapter or world as a title, a bar and stars
 * that light in turn. UpdateTitleText picks one of the two by isWorldFinished, so the flag has to
 * be set before the call. Either branch takes the current position from DataManager, averages the
 * stored stars with StarShare and hands the result to ShowProgress, which starts the star routine.
 * The continue button closes the screen and lets the player go on.
 */
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"

#include <string>

#include "engine/core/CheckedAction.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay_ui/ScreenMath.h"
#include "game/localisation/LanguageChangerText.h"

namespace tapway {

void ChapterFinishedPopupScript::Awake() {
    // A second Awake must not add the listener again, or one press would run OnContinueButton
    // twice.
    if (bound_) return;
    bound_ = true;
    if (continueButton)
        continueButton->onClick.AddListener(
            engine::CheckedAction(this, &ChapterFinishedPopupScript::OnContinueButton));
}

float ChapterFinishedPopupScript::StarShare(const GlobalData& data, int firstLevel, int count) {
    float sum = 0;
    for (int i = firstLevel; i < firstLevel + count; ++i) {
        // Indexes outside the star list add nothing but still count in the divisor.
        if (i < 0 || size_t(i) >= data.AllLevelStars.size()) continue;
        switch (data.AllLevelStars[size_t(i)]) {
            case 3:
                sum += 1.0f;
                break;
            case 2:
                sum += 0.66f;
                break;
            case 1:
                sum += 0.33f;
                break;
            default:
                break;
        }
    }
    return count > 0 ? sum / float(count) : 0.0f;
}

void ChapterFinishedPopupScript::UpdateTitleText() {
    if (isWorldFinished)
        UpdateWorldProgressInfo();
    else
        UpdateChapterProgressInfo();
}

void ChapterFinishedPopupScript::UpdateChapterProgressInfo() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // The stars form one flat list, world by world. With 10 chapters of 24 levels, world 1,
    // chapter 2 starts at 1 * 10 * 24 + 2 * 24 = 288.
    const int first = data->CurrentGameplayWorld * data->MaxChapters * data->MaxLevels +
                      data->CurrentGameplayChapter * data->MaxLevels;
    const float fill = StarShare(data->CurrentGlobalData, first, data->MaxLevels);
    if (chapterFinishedText) {
        chapterFinishedText->gameObject().SetActive(true);
        chapterFinishedText->valueString = std::to_string(data->CurrentGameplayChapter + 1);
        chapterFinishedText->ApplyAllLanguageChanges();
    }
    ShowProgress(fill);
}

void ChapterFinishedPopupScript::UpdateWorldProgressInfo() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const int count = data->MaxChapters * data->MaxLevels;
    const float fill = StarShare(data->CurrentGlobalData, data->CurrentGameplayWorld * count, count);
    if (worldFinishedText) {
        worldFinishedText->gameObject().SetActive(true);
        worldFinishedText->valueString = std::to_string(data->CurrentGameplayWorld + 1);
        worldFinishedText->ApplyAllLanguageChanges();
    }
    ShowProgress(fill);
}

void ChapterFinishedPopupScript::ShowProgress(float fill) {
    if (levelsProgressFillBar) levelsProgressFillBar->fillAmount = fill;
    StartRoutine(ActivateStarsCo(screen_math::ChapterStarCount(fill)));
}

engine::Routine ChapterFinishedPopupScript::ActivateStarsCo(int currentStarsToActivate) {
    int k = 0;
    // Lights one star fewer than the argument: 4 lights stars 0, 1 and 2, with a wait of 0.3
    // seconds after each; 1 or less lights none.
    while (k < currentStarsToActivate - 1) {
        if (size_t(k) < allActiveStarsObjs.size() && allActiveStarsObjs[size_t(k)])
            allActiveStarsObjs[size_t(k)]->SetActive(true);
        k += 1;
        co_await engine::WaitRealtime(0.3);
    }
}

void ChapterFinishedPopupScript::OnContinueButton() {
    gameObject().SetActive(false);
    if (GameManager* manager = GameManager::Instance()) manager->CloseLevelStatsBar();
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(true);
    gameplay_audio::PlaySound(GameSound::ClickSound);
}

}  // namespace tapway
