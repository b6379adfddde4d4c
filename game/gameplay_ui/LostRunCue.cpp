/*
 * Plays the cue as one timeline, restarted each time the object is enabled. OnEnable works out how
 * far and how long the runner still runs, hides the screen and starts Play, which derives flash,
 * pose, word and screen from the time elapsed, not from the previous frame. OnDisable stops the
 * routine and puts back the resting state, so a cue cut short leaves nothing behind.
 */
#include "game/gameplay_ui/LostRunCue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

namespace {
constexpr const char* kRoutine = "LostRunCue";

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void LostRunCue::OnEnable() {
    earlyJump_ = false;
    runOn_ = runOnTime_ = 0;
    const PlayerController* player = PlayerController::Instance();
    if (player && player->lostRunCause() == PlayerController::LostRunCause::EarlyJump) {
        earlyJump_ = true;
        // The tap came too soon: the runner carries on to where the jump belonged and stumbles there.
        const engine::Vec3 ahead = player->earlyJumpWaypoint() - player->transform().position();
        // Only the distance along the runner's heading counts, and a waypoint already passed gives
        // 0.
        runOn_ = std::clamp(glm::dot(ahead, player->transform().forward()), 0.0f, runOnReach);
        // At speed 10, 2 units take 0.2 seconds; at speed 5, 3 units would take 0.6 and are
        // covered in 0.4 instead.
        runOnTime_ = std::min(runOn_ / std::max(player->speed, 1.0f), runOnSeconds);
    }
    ShowScreen(0);
    ShowWord(0, 1);
    StartRoutine(kRoutine, Play());
}

void LostRunCue::OnDisable() {
    StopRoutine(kRoutine);
    // The next run starts upright, with nothing red left on the screen.
    runOn_ = 0;
    Pose(0, 0);
    if (flash) flash->gameObject().SetActive(false);
    ShowWord(0, 1);
    ShowScreen(1);
}

bool LostRunCue::showsTooEarly() const {
    return tooEarly && tooEarly->gameObject().activeInHierarchy() && tooEarly->alpha > 0;
}

// Both arguments are shares from 0 to 1: of the run to the waypoint, then of the fall.
void LostRunCue::Pose(float run, float tip) {
    if (!runnerLook) return;
    const float eased = EaseOut(tip);
    // Running on: a step's bob; stumbling: pitched forward, down onto the road's edge.
    const float bob = run > 0 && run < 1 ? 0.06f * std::abs(std::sin(run * runOn_ * 4.0f)) : 0.0f;
    const float degrees = earlyJump_ ? stumbleDegrees : tipDegrees;
    const float lurch = earlyJump_ ? 0.3f * eased : 0.0f;
    runnerLook->SetLocalRotation(engine::math::Euler(degrees * eased, 0, 0));
    runnerLook->SetLocalPosition({0, bob - 0.25f * eased, runOn_ * run + lurch});
}

void LostRunCue::ShowScreen(float alpha) {
    if (!screenContent) return;
    screenContent->alpha = alpha;
    // Buttons answer only once they can be seen.
    screenContent->interactable = alpha >= 1;
    screenContent->blocksRaycasts = alpha > 0;
}

void LostRunCue::ShowWord(float alpha, float scale) {
    if (!tooEarly) return;
    tooEarly->alpha = alpha;
    if (tooEarly->gameObject().activeSelf() != (alpha > 0)) tooEarly->gameObject().SetActive(alpha > 0);
    tooEarly->transform().SetLocalScale({scale, scale, 1});
}

engine::Routine LostRunCue::Play() {
    if (flash) flash->gameObject().SetActive(true);
    const float start = engine::Time::realtimeSinceStartup();
    // With a run-on of 0.2 seconds and the default timings, the screen starts to show at 0.9 and
    // is full at 1.1.
    const float shownAt = runOnTime_ + screenDelay;
    const float end = shownAt + fadeSeconds;
    for (;;) {
        const float t = engine::Time::realtimeSinceStartup() - start;
        if (flash) {
            const float left = std::clamp(1 - t / flashSeconds, 0.0f, 1.0f);
            flash->color.a = flashAlpha * left;
            if (left <= 0) flash->gameObject().SetActive(false);
        }
        // Without a run-on the run counts as finished, which also avoids dividing by zero.
        const float run = runOnTime_ > 0 ? std::clamp(t / runOnTime_, 0.0f, 1.0f) : 1.0f;
        // Negative until the run-on ends, so the clamp holds the runner upright till then.
        const float tip = std::clamp((t - runOnTime_) / tipSeconds, 0.0f, 1.0f);
        Pose(run, tip);
        if (earlyJump_) {
            // Pops in at once, then clears just before the screen comes.
            const float pop = std::clamp(t / 0.12f, 0.0f, 1.0f);
            const float fade = std::clamp((shownAt - t) / wordFadeSeconds, 0.0f, 1.0f);
            ShowWord(fade, 1.35f - 0.35f * EaseOut(pop));
        }
        ShowScreen(std::clamp((t - shownAt) / fadeSeconds, 0.0f, 1.0f));
        // Waits for the longest of the three, so that a flash or tip set longer than the screen's
        // fade still finishes.
        if (t >= end && t >= flashSeconds && t >= runOnTime_ + tipSeconds) break;
        co_await engine::NextFrame();
    }
    ShowWord(0, 1);
    ShowScreen(1);
}

}  // namespace tapway
