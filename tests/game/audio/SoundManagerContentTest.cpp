/*
 * Checks the sound manager and footstep component as the game's own builders make them, with real
 * clips instead of test tones. The first tests look at the wiring and then let frames run, reading
 * the recording device to see what was started. The last class swaps in an engine whose audio
 * device cannot be found and judges by the log that everything still runs.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "game/audio/SoundManagerContent.h"
#include "tests/game/audio/SoundFixture.h"

namespace tapway {
namespace {

using testing::Played;
using SoundType = SoundManager::SoundType;
using MusicType = SoundManager::MusicType;

using SoundContentTest = testing::SoundFixture;

TEST_F(SoundContentTest, TheSoundManagerIsBuiltFromTheSynthesizedSounds) {
    SoundManager& sound = BuildSoundManager();
    // All eight sources must exist and stay quiet on creation, since sound is meant to start
    // through the manager's calls. Asserting the reference first keeps the next line from
    // dereferencing an empty one.
    for (const engine::Ref<engine::AudioSource>* s :
         {&sound.clickSoundSource, &sound.pickupSoundSource, &sound.winLevelSoundSource,
          &sound.winChapterSoundSource, &sound.winWorldSoundSource, &sound.loseLevelSoundSource,
          &sound.characterSoundSource, &sound.gameMusicSource}) {
        ASSERT_TRUE(*s);
        EXPECT_FALSE((*s)->playOnAwake);
    }
    // The pickup, character and music sources are left out here: the clips checked below belong to
    // the manager, which hands them over when they are needed.
    for (const engine::Ref<engine::AudioSource>* s :
         {&sound.clickSoundSource, &sound.winLevelSoundSource, &sound.winChapterSoundSource,
          &sound.winWorldSoundSource, &sound.loseLevelSoundSource}) {
        EXPECT_FALSE((*s)->clip.empty()) << (*s)->gameObject().name();
    }
    for (const engine::AudioClip* c : {&sound.characterTurnSound, &sound.characterJumpSound,
                                       &sound.diamondPickupSound, &sound.artefactPickupSound}) {
        EXPECT_FALSE(c->empty());
    }
    EXPECT_TRUE(sound.gameMusicSource->loop);
    ASSERT_GE(sound.mainMenuMusics.size(), 2u);
    ASSERT_GE(sound.gameplayMusics.size(), 2u);
    for (const auto* list : {&sound.mainMenuMusics, &sound.gameplayMusics}) {
        for (const engine::AudioClip& track : *list) EXPECT_GT(track.length(), 5.0f) << track.name();
    }
    // A second build returns the manager that already exists, so calling it again is harmless to a
    // running one.
    EXPECT_EQ(&BuildSoundManager(), &sound);
    EXPECT_EQ(Count(engine::log::Level::Error), 0);
}

TEST_F(SoundContentTest, BothFootstepSetsHaveTheirClips) {
    engine::Object& player = engine->CreateObject("Player");
    CharacterFootstepSounds& steps = AddFootstepSounds(player);
    ASSERT_EQ(steps.allCharacterConfigClasses.size(), 2u);
    for (const auto& set : steps.allCharacterConfigClasses) {
        SCOPED_TRACE(set.categoryName);
        EXPECT_EQ(set.FootSteps.size(), 4u);
        for (const engine::AudioClip& c : set.FootSteps) EXPECT_FALSE(c.empty());
        EXPECT_GT(set.ReplaySpeed, 0.0f);
        EXPECT_LE(set.MinPitch, set.MaxPitch);
    }
    ASSERT_TRUE(steps.footstepSource);
    // The speed drives the steps: two seconds, or 120 frames, at 2.3 must give five one-shots or
    // more.
    steps.CharacterSpeed = 2.3f;
    RunSeconds(2);
    EXPECT_GE(device->Of(Played::Kind::OneShot).size(), 5u);
}

TEST_F(SoundContentTest, TheMenuPlaylistWrapsAfterBothTracksPlayedTheirRepeats) {
    SoundManager& sound = BuildSoundManager();
    // Volume and playlist come first, because the unmute call is what starts the chosen track.
    sound.SetMusicVolume(1);
    sound.PlayMusic(MusicType::MainMenuMusic);
    sound.OnUnMuteMusic();
    const float first = sound.mainMenuMusics[0].length(), second = sound.mainMenuMusics[1].length();
    // The setting counts repeats after the first play, so a value of 2 means three plays.
    const int plays = sound.mainMusicLoopsBeforeChange + 1;
    // The extra second carries the run past the wrap despite small frame delays, yet stays well
    // inside the third start's track, so exactly three starts are expected.
    RunSeconds(plays * (first + second) + 1.0);
    std::vector<std::string> started;
    for (const Played& p : device->Of(Played::Kind::Play)) started.push_back(p.clip);
    EXPECT_EQ(started, (std::vector<std::string>{"music_menu_1", "music_menu_2", "music_menu_1"}));
}

// No sound device at all: one warning, then the whole sound side runs on in silence.
class NoSoundDeviceTest : public testing::SoundFixture {
  protected:
    void SetUp() override {
        testing::SoundFixture::SetUp();
        // The recording device belonged to the engine dropped here, so tests of this class count
        // log lines instead of reading device.
        engine.reset();
        logged.clear();
        engine = std::make_unique<engine::Engine>();
        engine->AddService<engine::AudioService>(
            engine::AudioBackendOptions{engine::AudioBackendKind::OpenAL, "Tapway Missing Device"});
        // Counted before the log is cleared below, so the test can tell the start-up warning from
        // later ones.
        deviceWarnings = Count(engine::log::Level::Warning);
        store = &engine->CreateObject("DataManager").AddComponent<DataManager>();
        logged.clear();
    }
    int deviceWarnings = 0;
};

TEST_F(NoSoundDeviceTest, PlaysSilentlyAfterOneWarning) {
    ASSERT_EQ(deviceWarnings, 1);
    SoundManager& sound = BuildSoundManager();
    CharacterFootstepSounds& steps = AddFootstepSounds(engine->CreateObject("Player"));
    steps.CharacterSpeed = 3;
    sound.SetMusicVolume(1);
    sound.PlayMusic(MusicType::GameplayMusic);
    sound.OnUnMuteMusic();
    // Values 0 to 8 cover the nine effects, and half a second after each lets music and footsteps
    // run alongside them.
    for (int t = 0; t <= 8; ++t) {
        sound.PlaySound(static_cast<SoundType>(t));
        RunSeconds(0.5);
    }
    EXPECT_TRUE(sound.musicIsPlaying);
    EXPECT_EQ(Count(engine::log::Level::Warning), 0);
    EXPECT_EQ(Count(engine::log::Level::Error), 0);
}

}  // namespace
}  // namespace tapway
