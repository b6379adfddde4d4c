#pragma once
// The pause key (P on a keyboard, Start on a game controller) presses the pause button while a level
// runs and the resume button while it is paused, as a tap on either would.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace tapway {

class PauseKeyScript : public engine::Behaviour<PauseKeyScript> {
  public:
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::Object> gamePausedObj;

    void Update() override;
};

}  // namespace tapway
