#pragma once
// The heads-up progress bar: world, chapter and level texts, the jewel share and the stars it earns.
#include <string>

#include "engine/core/Component.h"

namespace tapway {

class LevelProgressStatsUIScript : public engine::Behaviour<LevelProgressStatsUIScript> {
public:
    int StarsActivated = -1;
    float currentJewelsProgress = 0;

    void UpdateStatsOnText();
    void UpdateProgressBar(int totalJewels, int currentJewels);
    void ToggleHighLightInfo(bool isHighlight);
    void CloseStatsBar();
    void OnCloseStatsBarCo();

    // Stars for a share of the level's jewels: one per threshold 0.33, 0.66, 0.99 (accumulated in single
    // precision) that lies strictly below it; -1 for no jewel at all.
    static int CountStars(float progress);

    const std::string& worldText() const { return worldText_; }
    const std::string& chapterText() const { return chapterText_; }
    const std::string& levelCounterText() const { return counterText_; }
    bool highlighted() const { return highlighted_; }

private:
    std::string worldText_, chapterText_, counterText_;
    bool highlighted_ = false;
};

}  // namespace tapway
