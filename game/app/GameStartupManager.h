#pragma once
// Runs the start-up scene: shows the logo, lets a tap skip it once allowed, then hands over.
#include <string>

#include "engine/core/Engine.h"

namespace tapway {

class GameStartupManager : public engine::Behaviour<GameStartupManager> {
  public:
    std::string sceneStringToLoad = "MainMenu";
    engine::Ref<engine::Object> objToDeactivate;
    bool allowUserToSkip = false;

    // Called by the logo animation.
    void AllowUserToProceedNext() { allowUserToSkip = true; }
    void LoadSceneAfterLogoFade() { StartRoutine("LoadSceneAfterLogoFade", DelayedHandOver()); }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine ShowLogoAtEndOfFirstFrame();
    engine::Routine DelayedHandOver();
};

}  // namespace tapway
