/*
 * Plays footsteps from a timer that is compared with an interval divided by the running speed. A
 * set's clips, interval and pitch range are copied into the current fields, and Update reads only
 * those copies, so switching sets takes effect at the next check.
 */
#include "game/audio/CharacterFootstepSounds.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/audio/SoundManager.h"

namespace tapway {

void CharacterFootstepSounds::UpdateFootStepsSounds(int characterIndex) {
    const bool firstSet = characterIndex == 0 || characterIndex == 3 || characterIndex == 6;
    SetInternalConfigSounds(firstSet ? 0 : 1);
}

void CharacterFootstepSounds::SetInternalConfigSounds(int index) {
    if (index < 0 || index >= int(allCharacterConfigClasses.size())) {
        engine::log::Warning("Footstep set ", index, " does not exist; keeping the current steps");
        return;
    }
    const AllCharacterConfig& set = allCharacterConfigClasses[size_t(index)];
    currentFootsteps = set.FootSteps;
    replaySpeed = set.ReplaySpeed;
    minPitch = set.MinPitch;
    maxPitch = set.MaxPitch;
}

// A timer that starts at the full interval is already due at speed 1 or more, so the first running
// frame steps at once.
void CharacterFootstepSounds::Start() { replayTimer = replaySpeed; }

void CharacterFootstepSounds::OnEnable() { replayTimer = replaySpeed; }

void CharacterFootstepSounds::OnDisable() {
    if (engine::AudioSource* source = footstepSource.get()) source->Stop();
}

// With an interval of 0.7 and a speed of 2.3, a step is due after about 0.30 seconds. The timer
// also grows while the character stands still, so a start after a long enough stop is heard
// immediately.
void CharacterFootstepSounds::Update() {
    if (!SoundManager::SoundIsOn() || currentFootsteps.empty()) return;
    replayTimer += engine::Time::deltaTime();
    // At speed 0 the interval is infinite; a negative speed steps no faster.
    if (CharacterSpeed <= 0) return;
    if (replayTimer > replaySpeed / CharacterSpeed) {
        const engine::AudioClip& step =
            currentFootsteps[size_t(engine::Random::Range(0, int(currentFootsteps.size())))];
        if (engine::AudioSource* source = footstepSource.get()) {
            source->pitch = engine::Random::Range(minPitch, maxPitch);
            source->PlayOneShot(step);
        }
        replayTimer = 0;
    }
}

}  // namespace tapway
