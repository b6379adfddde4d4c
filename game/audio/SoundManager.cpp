/*
 * Plays effects as one-shots and rotates a playlist on a single music source. PlayMusic only
 * selects a playlist; StartCurrentTrack, reached through OnUnMuteMusic or a rotation in Update, is
 * what puts a track on the source. Update then counts real time against the track's length and
 * moves on after enough passes, standing still while SoundValue is off. Focus and pause events
 * both end in HoldMusic, which pauses the source and freezes that count with it.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/Time.h"
#include "game/core/DataManager.h"

namespace tapway {

bool SoundManager::SoundIsOn() {
    const DataManager* store = DataManager::Instance();
    return !store || store->CurrentGlobalData.SoundValue != 0;
}

void SoundManager::Awake() { ClaimInstance(*this); }

void SoundManager::PlaySound(SoundType soundType) {
    if (!SoundIsOn()) return;
    engine::AudioSource* source = nullptr;
    const engine::AudioClip* clip = nullptr;
    // A case that leaves `clip` null plays the source's own clip; the pickup and character sources
    // serve two sounds each, so their cases name one.
    switch (soundType) {
        case SoundType::ClickSound:
            source = clickSoundSource.get();
            break;
        case SoundType::DiamondPickSound:
            source = pickupSoundSource.get(), clip = &diamondPickupSound;
            break;
        case SoundType::ArtefactPickSound:
            source = pickupSoundSource.get(), clip = &artefactPickupSound;
            break;
        case SoundType::CharacterTurnSound:
            source = characterSoundSource.get(), clip = &characterTurnSound;
            break;
        case SoundType::CharacterJumpSound:
            source = characterSoundSource.get(), clip = &characterJumpSound;
            break;
        case SoundType::WinLevel:
            source = winLevelSoundSource.get();
            break;
        case SoundType::WinChapter:
            source = winChapterSoundSource.get();
            break;
        case SoundType::WinWorld:
            source = winWorldSoundSource.get();
            break;
        case SoundType::LoseLevel:
            source = loseLevelSoundSource.get();
            break;
        case SoundType::PurchaseSound:
            source = purchaseSoundSource.get();
            break;
        default:
            return;
    }
    if (!source) return;
    // One-shots overlap what the source plays and leave its clip alone.
    source->PlayOneShot(clip ? *clip : source->clip);
}

// The source is not touched here, so a track already playing goes on until StartCurrentTrack runs.
// The list is copied: later changes to gameplayMusics or mainMenuMusics count only after another
// call.
void SoundManager::PlayMusic(MusicType musicType) {
    musicLoopCount = 0;
    musicDurationCounter = 0;
    switch (musicType) {
        case MusicType::GameplayMusic:
            musicIndex = 0;
            currentMusicsArray = gameplayMusics;
            musicLoops = gameMusicLoopsBeforeChange;
            break;
        case MusicType::MainMenuMusic:
            musicIndex = 0;
            currentMusicsArray = mainMenuMusics;
            musicLoops = mainMusicLoopsBeforeChange;
            break;
        default:
            break;
    }
}

void SoundManager::StartCurrentTrack() {
    engine::AudioSource* source = gameMusicSource.get();
    if (!source) return;
    if (musicIndex < 0 || musicIndex >= int32_t(currentMusicsArray.size())) {
        // No playlist chosen yet, or an empty one: stay quiet rather than index past the list.
        if (!currentMusicsArray.empty())
            musicIndex = 0;
        else
            return;
    }
    source->clip = currentMusicsArray[size_t(musicIndex)];
    source->Play();
    musicDuration = source->clip.length();
    musicIsPlaying = true;
    // OnMuteMusic leaves the source at volume 0, so the remembered volume has to be put back.
    source->volume = currentMusicVolume;
}

void SoundManager::OnUnMuteMusic() { StartCurrentTrack(); }

// musicIndex and musicLoopCount are kept, so unmuting restarts the same track with its finished
// passes still counted.
void SoundManager::OnMuteMusic() {
    if (engine::AudioSource* source = gameMusicSource.get()) {
        source->Stop();
        source->volume = 0;
    }
    musicDurationCounter = 0;
    musicIsPlaying = false;
}

void SoundManager::SetMusicVolume(float newVolume) {
    if (engine::AudioSource* source = gameMusicSource.get()) source->volume = newVolume;
    currentMusicVolume = newVolume;
}

void SoundManager::OnApplicationFocus(bool hasFocus) { HoldMusic(!hasFocus, paused_); }
void SoundManager::OnApplicationPause(bool paused) { HoldMusic(unfocused_, paused); }

void SoundManager::HoldMusic(bool unfocused, bool paused) {
    unfocused_ = unfocused;
    paused_ = paused;
    // Either reason holds the music and both must clear before it resumes: with both flags set,
    // regaining focus alone changes nothing.
    const bool hold = unfocused_ || paused_;
    if (hold == musicHeld_) return;
    musicHeld_ = hold;
    engine::AudioSource* source = gameMusicSource.get();
    if (!source) return;
    if (hold) {
        // Remembered so that the end of the hold does not set going a source that was silent
        // before it.
        heldPlaying_ = source->isPlaying();
        if (heldPlaying_) source->Pause();
    } else if (heldPlaying_) {
        source->UnPause();
    }
}

void SoundManager::Update() {
    // A held track does not count towards its rotation.
    if (!SoundIsOn() || !musicIsPlaying || musicHeld_) return;
    // Real time: a paused game keeps its music turning.
    musicDurationCounter += engine::Time::unscaledDeltaTime();
    if (musicDurationCounter > musicDuration) {
        musicLoopCount += 1;
        // The strict test gives musicLoops + 1 passes: with 1, the first pass brings the count to
        // 1 and the track stays, the second brings it to 2 and the next track starts.
        if (musicLoopCount > musicLoops) {
            musicLoopCount = 0;
            musicIndex += 1;
            if (musicIndex >= int32_t(currentMusicsArray.size())) musicIndex = 0;
            StartCurrentTrack();
        }
        musicDurationCounter = 0;
    }
}

}  // namespace tapway
