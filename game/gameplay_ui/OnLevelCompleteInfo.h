#pragma once
// The level-complete panel: shows the diamonds and points gained in the level just finished.
#include "engine/core/Component.h"

namespace tapway {

class OnLevelCompleteInfo : public engine::Behaviour<OnLevelCompleteInfo> {
public:
    void UpdateOnLevelFinishedInfo();

    int shownDiamonds() const { return diamonds_; }
    int shownScore() const { return score_; }

private:
    int diamonds_ = 0;
    int score_ = 0;
};

}  // namespace tapway
