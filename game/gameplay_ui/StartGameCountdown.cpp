#include "game/gameplay_ui/StartGameCountdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

void StartGameCountdown::ResetTextSizeAndSetString(const std::string& textToDisplay) {
    scale_ = 0;
    text_ = textToDisplay;
}

void StartGameCountdown::StartCountdownForGame() { StartRoutine("StartCountdownCo", StartCountdownCo()); }

engine::Routine StartGameCountdown::StartCountdownCo() {
    for (const char* digit : {"3", "2", "1"}) {
        ResetTextSizeAndSetString(digit);
        while (scale_ < textInitialScale - 0.1f) {
            scale_ += (textInitialScale - scale_) * std::clamp(10.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
            co_await engine::NextFrame();
        }
        co_await engine::Wait(0.25);
    }
    ResetTextSizeAndSetString("");
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(true);
    gameObject().SetActive(false);
}

}  // namespace tapway
