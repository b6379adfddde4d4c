#pragma once
// The pause key (P on a keyboard, Start on a game controller) presses the pause button while a level
// runs and the resume button while it is paused, as a tap on either would; so does the back key when no
// screen in front has a back action of its own. A running level also pauses when the window loses focus,
// is minimised or hidden, or the phone sends the game to the background; only the player resumes it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace tapway {

class PauseKeyScript : public engine::Behaviour<PauseKeyScript> {
  public:
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::Object> gamePausedObj;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

  private:
    // Presses whichever of the two buttons is shown; false when neither is.
    bool Toggle();
    // Pauses a running level without a click (the window has just gone away).
    void PauseIfRunning();
};

}  // namespace tapway
