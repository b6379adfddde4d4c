/*
 * Routes the pause key and the idle back action through the two buttons, and the loss of focus or
 * foreground straight to the game manager.
 */
#include "game/gameplay_ui/PauseKeyScript.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/gameplay/GameManager.h"

namespace tapway {

void PauseKeyScript::Start() {
    if (auto* back = AndroidBackButtonSubscriptionHolder::Instance()) {
        // The stored action can outlast this component, so it holds a reference it can test, not a
        // bare pointer.
        const engine::Ref<PauseKeyScript> self(this);
        back->idleBackAction = BackAction(
            [self] {
                if (self) self->Toggle();
            },
            gameObject());
    }
}

bool PauseKeyScript::Toggle() {
    const bool paused = gamePausedObj && gamePausedObj->activeInHierarchy();
    engine::ui::Button* button = paused ? resumeButton.get() : pauseButton.get();
    // A button that is hidden or disabled cannot be pressed by key either.
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
    button->Press();
    return true;
}

void PauseKeyScript::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Pause)) Toggle();
}

// The pause button's state stands for a running level: where a tap could not pause, losing the
// window does not.
void PauseKeyScript::PauseIfRunning() {
    if (gamePausedObj && gamePausedObj->activeInHierarchy()) return;
    engine::ui::Button* pause = pauseButton.get();
    if (!pause || !pause->gameObject().activeInHierarchy() || !pause->IsInteractable()) return;
    if (GameManager* manager = GameManager::Instance()) manager->OnGamePaused(true);
}

void PauseKeyScript::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) PauseIfRunning();
}

void PauseKeyScript::OnApplicationPause(bool paused) {
    if (paused) PauseIfRunning();
}

}  // namespace tapway
