#pragma once
// Every sound effect of the game and the two rotating music playlists, all silenced by SoundValue.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

namespace tapway {

class SoundManager : public engine::Behaviour<SoundManager>,
                     public engine::PersistentSingleton<SoundManager> {
  public:
    enum class SoundType {
        ClickSound = 0,
        DiamondPickSound = 1,
        ArtefactPickSound = 2,
        CharacterTurnSound = 3,
        CharacterJumpSound = 4,
        WinLevel = 5,
        WinChapter = 6,
        WinWorld = 7,
        LoseLevel = 8,
        PurchaseSound = 9,  // a character bought in the shop
    };
    enum class MusicType { MainMenuMusic = 0, GameplayMusic = 1 };

    // Scene content.
    engine::Ref<engine::AudioSource> clickSoundSource;
    engine::Ref<engine::AudioSource> pickupSoundSource;
    engine::Ref<engine::AudioSource> winLevelSoundSource;
    engine::Ref<engine::AudioSource> winChapterSoundSource;
    engine::Ref<engine::AudioSource> winWorldSoundSource;
    engine::Ref<engine::AudioSource> loseLevelSoundSource;
    engine::Ref<engine::AudioSource> characterSoundSource;
    engine::Ref<engine::AudioSource> purchaseSoundSource;
    engine::Ref<engine::AudioSource> gameMusicSource;
    int32_t gameMusicLoopsBeforeChange = 0;
    int32_t mainMusicLoopsBeforeChange = 0;
    engine::AudioClip characterTurnSound;
    engine::AudioClip characterJumpSound;
    engine::AudioClip diamondPickupSound;
    engine::AudioClip artefactPickupSound;
    std::vector<engine::AudioClip> mainMenuMusics;
    std::vector<engine::AudioClip> gameplayMusics;

    // Rotation state.
    std::vector<engine::AudioClip> currentMusicsArray;
    int32_t musicLoopCount = 0;
    float musicDurationCounter = 0;
    float musicDuration = 0;
    int32_t musicIndex = 0;
    int32_t musicLoops = 0;
    float currentMusicVolume = 1;
    bool musicIsPlaying = false;

    // A one-shot over whatever the effect's source plays; nothing while the sound switch is off.
    void PlaySound(SoundType soundType);
    // Selects a playlist and rewinds its rotation; playback starts with OnUnMuteMusic.
    void PlayMusic(MusicType musicType);
    // Starts the current track from its beginning at the remembered volume.
    void OnUnMuteMusic();
    void OnMuteMusic();
    void SetMusicVolume(float newVolume);

    void Awake() override;
    void Update() override;
    // The music holds while the window is out of focus, minimised or in the background, and goes on
    // where it was when the window is back.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    bool musicHeld() const { return musicHeld_; }

    // The record's sound switch; on when there is no progress store.
    static bool SoundIsOn();

  private:
    void StartCurrentTrack();
    void HoldMusic(bool unfocused, bool paused);

    bool unfocused_ = false, paused_ = false, musicHeld_ = false, heldPlaying_ = false;
};

}  // namespace tapway
