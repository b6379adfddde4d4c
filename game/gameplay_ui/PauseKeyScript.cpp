/*
 * In a frame where the pause key goes down, the state of gamePausedObj picks the button, which is
 * pressed only if active in the hierarchy.
 */
#include "game/gameplay_ui/PauseKeyScript.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace tapway {

void PauseKeyScript::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Pause)) return;
    const bool paused = gamePausedObj && gamePausedObj->activeInHierarchy();
    engine::ui::Button* button = paused ? resumeButton.get() : pauseButton.get();
    if (button && button->gameObject().activeInHierarchy()) button->Press();
}

}  // namespace tapway
