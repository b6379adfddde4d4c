#pragma once
// Footsteps of the running character: one step per interval that shrinks with the running speed, each
// with a random clip of the character's set and a random pitch.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace tapway {

class CharacterFootstepSounds : public engine::Behaviour<CharacterFootstepSounds> {
  public:
    struct AllCharacterConfig {
        std::string categoryName;
        std::vector<engine::AudioClip> FootSteps;
        float ReplaySpeed = 0.2f;
        float MinPitch = 1.0f;
        float MaxPitch = 1.0f;
    };

    engine::Ref<engine::AudioSource> footstepSource;
    std::vector<AllCharacterConfig> allCharacterConfigClasses;
    std::vector<engine::AudioClip> currentFootsteps;
    float replaySpeed = 0.2f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float replayTimer = 0;
    // Written by the player controller whenever the running speed changes.
    float CharacterSpeed = 0;

    // Characters 0, 3 and 6 step with set 0, every other character with set 1.
    void UpdateFootStepsSounds(int characterIndex);
    // Makes set `index` the active one; an index without a set is logged and changes nothing.
    void SetInternalConfigSounds(int index);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace tapway
