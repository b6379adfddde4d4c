#pragma once
// The level-failed screen, shown while the game is paused: retry (it pulses), the main menu, the artefacts
// and character pages, the store page, and slow motion for a rewarded advertisement while online.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace tapway {

class LevelFailedPopupScript : public engine::Behaviour<LevelFailedPopupScript> {
  public:
    engine::Ref<engine::ui::Button> artefactsButton;
    engine::Ref<engine::ui::Button> characterButton;
    engine::Ref<engine::ui::Button> menuButton;
    engine::Ref<engine::ui::Button> retryButton;
    engine::Ref<engine::ui::Button> rateUsButton;
    engine::Ref<engine::ui::Button> slowMoButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnRetryButton();
    void OnMenuButton();
    void OnArtefactsButton();
    void OnCharactersButton();
    void OnRateUsButtonPressed();
    void OnSlowMoButton();
    void OnRateUsButton();
    void SlowMoRewardForPlayer();

  private:
    bool bound_ = false;
};

}  // namespace tapway
