#pragma once
// The start screen: a pulsing tap-to-play label over a screen-wide tap area, the artefacts and character
// pages, and a slow-motion offer for a rewarded advertisement while the device is online.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tapway {

class StartGameplayScreen : public engine::Behaviour<StartGameplayScreen> {
  public:
    engine::Ref<engine::ui::Text> tapToPlayText;
    engine::Ref<engine::ui::Button> tapToPlayButton;
    engine::Ref<engine::ui::Button> artefactsWindowButton;
    engine::Ref<engine::ui::Button> characterSelectionButton;
    engine::Ref<engine::ui::Button> slowMoButton;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnTapToPlay();
    void OnArtefactsButton();
    void OnCharactersButton();
    void OnSlowMoButton();
    void SlowMoRewardForPlayer();

    // Taps are taken only once the gameplay manager has placed the current level.
    static bool LevelReady();
    bool levelMissing() const { return levelMissing_; }
    static constexpr double kLevelMissingSeconds = 3.0;

  private:
    engine::Routine WatchLevelReady();
    bool bound_ = false;
    bool levelMissing_ = false;
};

}  // namespace tapway
