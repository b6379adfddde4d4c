#pragma once
// The scene content of the sound side: the sound manager's object with its sources, clips and playlists,
// and the footstep sets of the player character, all read from <resources>/sounds.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/audio/CharacterFootstepSounds.h"
#include "game/audio/SoundManager.h"

namespace tapway {

// Creates the "SoundManager" object. When a sound manager is live already the new object removes itself
// (at the end of the frame) and the live one is returned.
SoundManager& BuildSoundManager(engine::Transform* parent = nullptr);

// Adds the footstep component, with a child object for its source, to the player character.
CharacterFootstepSounds& AddFootstepSounds(engine::Object& character);

// The footstep sets: 0 light feet, 1 heavy metal feet.
std::vector<CharacterFootstepSounds::AllCharacterConfig> FootstepSets();

// A clip of <resources>/sounds, read once per process as 16-bit samples; empty (and logged) when missing.
engine::AudioClip SoundClip(std::string_view file);
// A music track of <resources>/sounds, checked once and streamed from the file while it plays.
engine::AudioClip MusicClip(std::string_view file);

}  // namespace tapway
