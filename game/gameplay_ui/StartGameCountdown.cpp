/*
 * StartCountdownForGame records the label's designed scale and starts a routine that shows each
 * digit in turn. The routine zeroes the scale, eases it back towards the recorded one and rests,
 * then sets the player running and deactivates this object.
 */
#include "game/gameplay_ui/StartGameCountdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

void StartGameCountdown::Awake() {
    // Recorded once only: a later call could read a scale the countdown has already shrunk.
    if (scaleRecorded_ || !countDownText) return;
    textInitialScale = countDownText->transform().localScale();
    scaleRecorded_ = true;
}

void StartGameCountdown::ResetTextSizeAndSetString(const std::string& textToDisplay) {
    if (!countDownText) return;
    countDownText->transform().SetLocalScale({0, 0, 0});
    countDownText->text = textToDisplay;
}

void StartGameCountdown::StartCountdownForGame() {
    Awake();
    StartRoutine("StartCountdownCo", StartCountdownCo());
}

engine::Routine StartGameCountdown::StartCountdownCo() {
    for (const char* digit : {"3", "2", "1"}) {
        ResetTextSizeAndSetString(digit);
        // The easing closes a fraction of the gap each frame and slows near the end, so a digit
        // counts as grown within 0.1 of full scale, at 0.9 for a scale of 1.
        while (countDownText && countDownText->transform().localScale().x < textInitialScale.x - 0.1f) {
            engine::Transform& t = countDownText->transform();
            // The clamp keeps a long frame from overshooting: at 0.2 s the factor would be 2, and
            // 1 lands exactly on the target.
            const float k = std::clamp(10.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
            t.SetLocalScale(t.localScale() + (textInitialScale - t.localScale()) * k);
            co_await engine::NextFrame();
        }
        co_await engine::Wait(0.25);
    }
    ResetTextSizeAndSetString("");
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(true);
    gameObject().SetActive(false);
}

std::string StartGameCountdown::shownText() const {
    return countDownText ? countDownText->text : std::string();
}

float StartGameCountdown::digitScale() const {
    return countDownText ? countDownText->transform().localScale().x : 0.0f;
}

}  // namespace tapway
