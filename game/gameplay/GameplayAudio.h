#pragma once
// The gameplay's sounds and music, through the sound manager when one is live.
#include <functional>
#include <string_view>

namespace tapway {

enum class GameSound {
    ClickSound,
    DiamondPickSound,
    ArtefactPickSound,
    WinLevel,
    WinChapter,
    WinWorld,
    CharacterTurnSound,
    CharacterJumpSound,
    LoseLevel,
};

std::string_view GameSoundName(GameSound sound);

namespace gameplay_audio {

void PlaySound(GameSound sound);
void SetMusicVolume(float volume);
void PlayGameplayMusic();
void MuteMusic(bool mute);

// Lets the sound manager (or a test) receive every played sound.
using SoundSink = std::function<void(GameSound)>;
void SetSoundSink(SoundSink sink);

}  // namespace gameplay_audio
}  // namespace tapway
