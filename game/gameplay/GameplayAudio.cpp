/*
 * Sends gameplay sounds to an optional sink and to the sound manager, translating the gameplay's
 * own enum into the manager's on the way. Music calls go to the manager alone. With no live
 * manager a call is dropped and not queued, so a volume or mute set too early has to be sent
 * again.
 */
#include "game/gameplay/GameplayAudio.h"

#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"

namespace tapway {

// The views point at string literals, so they stay valid for the whole run. The question mark is
// reached just for a value outside the enum.
std::string_view GameSoundName(GameSound sound) {
    switch (sound) {
        case GameSound::ClickSound:
            return "ClickSound";
        case GameSound::DiamondPickSound:
            return "DiamondPickSound";
        case GameSound::ArtefactPickSound:
            return "ArtefactPickSound";
        case GameSound::WinLevel:
            return "WinLevel";
        case GameSound::WinChapter:
            return "WinChapter";
        case GameSound::WinWorld:
            return "WinWorld";
        case GameSound::CharacterTurnSound:
            return "CharacterTurnSound";
        case GameSound::CharacterJumpSound:
            return "CharacterJumpSound";
        case GameSound::LoseLevel:
            return "LoseLevel";
    }
    return "?";
}

namespace gameplay_audio {
namespace {
// Empty until SetSoundSink is called; calling an empty std::function would throw, which is why
// PlaySound tests it first.
SoundSink& Sink() {
    static SoundSink sink;
    return sink;
}
}  // namespace

void SetSoundSink(SoundSink sink) { Sink() = std::move(sink); }

// Maps by name instead of casting the number, so the two enums may order their values differently.
// A new GameSound needs a case here and in GameSoundName, or it falls through to the click sound.
SoundManager::SoundType TypeOf(GameSound sound) {
    switch (sound) {
        case GameSound::ClickSound:
            return SoundManager::SoundType::ClickSound;
        case GameSound::DiamondPickSound:
            return SoundManager::SoundType::DiamondPickSound;
        case GameSound::ArtefactPickSound:
            return SoundManager::SoundType::ArtefactPickSound;
        case GameSound::WinLevel:
            return SoundManager::SoundType::WinLevel;
        case GameSound::WinChapter:
            return SoundManager::SoundType::WinChapter;
        case GameSound::WinWorld:
            return SoundManager::SoundType::WinWorld;
        case GameSound::CharacterTurnSound:
            return SoundManager::SoundType::CharacterTurnSound;
        case GameSound::CharacterJumpSound:
            return SoundManager::SoundType::CharacterJumpSound;
        case GameSound::LoseLevel:
            return SoundManager::SoundType::LoseLevel;
    }
    return SoundManager::SoundType::ClickSound;
}

void PlaySound(GameSound sound) {
    // The sink comes before the manager check, so it hears the sound even when no manager is live.
    if (Sink()) Sink()(sound);
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(TypeOf(sound));
}

void SetMusicVolume(float volume) {
    if (SoundManager* manager = SoundManager::Instance()) manager->SetMusicVolume(volume);
}

void PlayGameplayMusic() {
    if (SoundManager* manager = SoundManager::Instance())
        manager->PlayMusic(SoundManager::MusicType::GameplayMusic);
}

void MuteMusic(bool mute) {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) return;
    if (mute)
        manager->OnMuteMusic();
    else
        manager->OnUnMuteMusic();
}

}  // namespace gameplay_audio
}  // namespace tapway
