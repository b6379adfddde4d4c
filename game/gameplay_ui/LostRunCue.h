#pragma once
// Shows why a run was lost before the level-failed screen covers the scene: a short red flash, the runner
// tipping over where it stumbled or fell, then the screen fading in. Runs in real time (the game is paused).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace tapway {

class LostRunCue : public engine::Behaviour<LostRunCue> {
  public:
    engine::Ref<engine::ui::CanvasGroup> screenContent;  // the failed screen, held back during the cue
    engine::Ref<engine::ui::Image> flash;                // full-screen red, drawn in front of the scene
    engine::Ref<engine::Transform> runnerLook;           // the runner's model holder, tipped over
    float flashAlpha = 0.45f;
    float flashSeconds = 0.35f;
    float tipSeconds = 0.4f;
    float tipDegrees = 70.0f;
    float screenDelay = 0.7f;  // seconds before the screen begins to fade in
    float fadeSeconds = 0.2f;

    void OnEnable() override;
    void OnDisable() override;

    // 0 while the cue plays, 1 once the screen is fully shown.
    float screenAlpha() const { return screenContent ? screenContent->alpha : 1.0f; }

  private:
    engine::Routine Play();
    void Pose(float t);
    void ShowScreen(float alpha);
};

}  // namespace tapway
