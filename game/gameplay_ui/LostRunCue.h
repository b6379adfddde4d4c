#pragma once
// Shows why a run was lost before the level-failed screen covers the scene: a short red flash and the runner
// tipping over where it fell; after a jump tapped too early, the runner running on to the jump's waypoint and
// stumbling there under a "too early" word. Then the screen fades in. Runs in real time (the game is paused).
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
    engine::Ref<engine::ui::CanvasGroup> tooEarly;       // the word shown over the scene after an early jump
    float flashAlpha = 0.45f;
    float flashSeconds = 0.35f;
    float tipSeconds = 0.4f;
    float tipDegrees = 70.0f;
    float screenDelay = 0.7f;  // seconds after the runner stops running on before the screen fades in
    float fadeSeconds = 0.2f;
    float runOnSeconds = 0.4f;  // at most, from the tap to the jump's waypoint
    float runOnReach = 3.0f;    // units at most
    float stumbleDegrees = 85.0f;
    float wordFadeSeconds = 0.15f;  // the word is gone before the screen begins to show

    void OnEnable() override;
    void OnDisable() override;

    // 0 while the cue plays, 1 once the screen is fully shown.
    float screenAlpha() const { return screenContent ? screenContent->alpha : 1.0f; }
    bool showsTooEarly() const;
    // Units the runner runs on to the jump's waypoint after an early tap (0 after a fall).
    float runOnUnits() const { return runOn_; }

  private:
    engine::Routine Play();
    void Pose(float run, float tip);
    void ShowScreen(float alpha);
    void ShowWord(float alpha, float scale);

    bool earlyJump_ = false;
    float runOn_ = 0, runOnTime_ = 0;
};

}  // namespace tapway
