#pragma once
// The level-complete panel: names the finished level and counts the diamonds (icon kept beside the number)
// and the score gained up, frame by frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace tapway {

class LanguageChangerText;

class OnLevelCompleteInfo : public engine::Behaviour<OnLevelCompleteInfo> {
  public:
    engine::Ref<LanguageChangerText> levelCompleteText;
    engine::Ref<engine::ui::Text> diamondsText;
    engine::Ref<LanguageChangerText> scoreText;
    std::vector<engine::Ref<engine::Object>> totalObjsToActivate;
    // Seconds of game time the filled panel stays once both counts have ended; negative keeps it up.
    float hideAfterSeconds = 1.2f;

    void OnDisable() override { runningCounts_ = 0; }
    void UpdateOnLevelFinishedInfo();
    void StartAnimatingDiamnodsCount();
    void StartAnimatingScoreCount();
    engine::Routine AnimateDiamondsValue(float valueToAnimate);
    engine::Routine AnimateScoreValue(float valueToAnimate);
    static int ReturnIntDigit(int value, int digitIndex);

    // The totals the last fill counts up to.
    int shownDiamonds() const { return diamondsTarget_; }
    int shownScore() const { return scoreTarget_; }
    // The values the counts have reached so far.
    float countedDiamonds() const { return diamondsCounted_; }
    float countedScore() const { return scoreCounted_; }

  private:
    engine::Routine HidePanelWhenCounted();
    int diamondsTarget_ = 0;
    int scoreTarget_ = 0;
    float diamondsCounted_ = 0;
    float scoreCounted_ = 0;
    int runningCounts_ = 0;
};

}  // namespace tapway
