#pragma once
// The level-failed screen: a tap retries the level.
#include "engine/core/Component.h"

namespace tapway {

class LevelFailedPopupScript : public engine::Behaviour<LevelFailedPopupScript> {
public:
    void OnEnable() override;
    void Update() override;
    void OnRetryButton();
    void OnMenuButton();

private:
    long long shownFrame_ = -1;
};

}  // namespace tapway
