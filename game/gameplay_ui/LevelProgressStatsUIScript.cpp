#include "game/gameplay_ui/LevelProgressStatsUIScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/DataManager.h"

namespace tapway {

int LevelProgressStatsUIScript::CountStars(float progress) {
    int count = -1;
    float threshold = 0;
    if (progress > 0) {
        while (threshold < progress) {
            threshold += 0.33f;
            count += 1;
        }
    }
    return std::min(count, 3);
}

void LevelProgressStatsUIScript::UpdateStatsOnText() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    worldText_ = std::to_string(data->CurrentGameplayWorld + 1);
    chapterText_ = std::to_string(data->CurrentGameplayChapter + 1);
    counterText_ = std::to_string(data->CurrentGameplayLevelLocalIndex + 1) + "/" + std::to_string(data->MaxLevels);
}

void LevelProgressStatsUIScript::UpdateProgressBar(int totalJewels, int currentJewels) {
    currentJewelsProgress = totalJewels == 0 ? 0.0f : float(currentJewels) / float(totalJewels);
    if (totalJewels == 0 && currentJewels > 0) currentJewelsProgress = 1;
    StarsActivated = CountStars(currentJewelsProgress);
}

void LevelProgressStatsUIScript::ToggleHighLightInfo(bool isHighlight) { highlighted_ = isHighlight; }

void LevelProgressStatsUIScript::CloseStatsBar() { OnCloseStatsBarCo(); }

void LevelProgressStatsUIScript::OnCloseStatsBarCo() { engine::log::Info("Progress bar closed"); }

}  // namespace tapway
