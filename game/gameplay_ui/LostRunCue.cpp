/*
 * Plays three overlapping effects from one clock: the flash fades, the runner tips over and the
 * failed screen appears after a delay. Enabling the object starts the cue, and disabling it at any
 * point puts the runner, flash and screen back to their resting state.
 */
#include "game/gameplay_ui/LostRunCue.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace tapway {

namespace {
constexpr const char* kRoutine = "LostRunCue";
}

void LostRunCue::OnEnable() {
    // Hides the screen before the routine starts, so it cannot show ahead of the cue.
    ShowScreen(0);
    StartRoutine(kRoutine, Play());
}

void LostRunCue::OnDisable() {
    StopRoutine(kRoutine);
    // The next run starts upright, with nothing red left on the screen.
    Pose(0);
    if (flash) flash->gameObject().SetActive(false);
    ShowScreen(1);
}

void LostRunCue::Pose(float t) {
    if (!runnerLook) return;
    // Eases out, quick at first and slow at the end: t = 0.5 gives 0.75, a tilt of 52.5 degrees at
    // the default 70.
    const float eased = 1 - (1 - t) * (1 - t);
    runnerLook->SetLocalRotation(engine::math::Euler(tipDegrees * eased, 0, 0));
    runnerLook->SetLocalPosition({0, -0.25f * eased, 0});
}

void LostRunCue::ShowScreen(float alpha) {
    if (!screenContent) return;
    screenContent->alpha = alpha;
    // Buttons answer only once they can be seen.
    screenContent->interactable = alpha >= 1;
    screenContent->blocksRaycasts = alpha > 0;
}

engine::Routine LostRunCue::Play() {
    if (flash) flash->gameObject().SetActive(true);
    const float start = engine::Time::realtimeSinceStartup();
    const float end = screenDelay + fadeSeconds;
    for (;;) {
        const float t = engine::Time::realtimeSinceStartup() - start;
        if (flash) {
            const float left = std::clamp(1 - t / flashSeconds, 0.0f, 1.0f);
            flash->color.a = flashAlpha * left;
            if (left <= 0) flash->gameObject().SetActive(false);
        }
        Pose(std::clamp(t / tipSeconds, 0.0f, 1.0f));
        ShowScreen(std::clamp((t - screenDelay) / fadeSeconds, 0.0f, 1.0f));
        // Waits for the longest of the three effects, since each duration can be set on its own;
        // the defaults end at 0.9 s.
        if (t >= end && t >= flashSeconds && t >= tipSeconds) break;
        co_await engine::NextFrame();
    }
    ShowScreen(1);
}

}  // namespace tapway
