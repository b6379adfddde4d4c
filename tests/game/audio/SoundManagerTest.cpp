/*
 * Drives a SoundManager inside a running engine and judges it by the calls its audio sources make
 * on a recording device. The fixture gives the manager one source for each effect group and one
 * looping music source, fed with short tones whose names show up in the records. EnterScene then
 * chooses a playlist and starts or mutes it, RunSeconds moves time on, and the tests compare the
 * recorded starts with the manager's own index and counters. The sound setting and the mute calls
 * are separate inputs, so a test that switches the music off and on changes both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/SoundManager.h"
#include "tests/game/audio/SoundFixture.h"

namespace tapway {
namespace {

using testing::Played;
using testing::Tone;
using Kind = Played::Kind;
using SoundType = SoundManager::SoundType;
using MusicType = SoundManager::MusicType;

class SoundManagerTest : public testing::SoundFixture {
  protected:
    SoundManager* sound = nullptr;
    engine::AudioSource* music = nullptr;

    void SetUp() override {
        SoundFixture::SetUp();
        engine::Object& object = engine->CreateObject("SoundManager");
        sound = &object.AddComponent<SoundManager>();
        // The sources hang under the manager's object. An empty name leaves the clip unset, and
        // playOnAwake is off so that a sound in the records comes from a call of the manager.
        const auto source = [&](const char* ownClip) -> engine::AudioSource& {
            auto& s = engine->CreateObject(ownClip, &object.transform()).AddComponent<engine::AudioSource>();
            s.playOnAwake = false;
            if (*ownClip) s.clip = Tone(ownClip, 0.3f);
            return s;
        };
        sound->clickSoundSource = source("own:click");
        sound->pickupSoundSource = source("own:pickup");
        sound->winLevelSoundSource = source("own:winLevel");
        sound->winChapterSoundSource = source("own:winChapter");
        sound->winWorldSoundSource = source("own:winWorld");
        sound->loseLevelSoundSource = source("own:loseLevel");
        sound->characterSoundSource = source("own:character");
        sound->purchaseSoundSource = source("own:purchase");
        // The music source gets no clip of its own, so a track name recorded on it can only have
        // come from a playlist.
        music = &source("");
        music->loop = true;
        sound->gameMusicSource = *music;
        sound->characterTurnSound = Tone("turn", 0.2f);
        sound->characterJumpSound = Tone("jump", 0.2f);
        sound->diamondPickupSound = Tone("diamond", 0.2f);
        sound->artefactPickupSound = Tone("artefact", 0.2f);
        sound->mainMenuMusics = {Tone("menu A", 0.5f), Tone("menu B", 0.5f), Tone("menu C", 0.5f)};
        sound->gameplayMusics = {Tone("game A", 0.5f), Tone("game B", 0.5f)};
        // A frame passes before the record is cleared, so whatever start-up does is not counted in
        // a test's expectations.
        engine->Frame();
        device->calls.clear();
    }

    // Names of the tracks started on the music source, with their start times.
    std::vector<std::pair<std::string, double>> TrackStarts() const {
        // Effects are recorded as OneShot, so filtering on Play leaves just the music without
        // looking at the source.
        std::vector<std::pair<std::string, double>> out;
        for (const Played& p : device->Of(Kind::Play)) out.emplace_back(p.clip, p.at);
        return out;
    }
    // The order matters: PlayMusic only chooses the playlist and makes no sound, and OnUnMuteMusic
    // then starts its first track, or OnMuteMusic keeps it quiet when the stored setting is not 1.
    void EnterScene(MusicType type) {
        sound->SetMusicVolume(1);
        sound->PlayMusic(type);
        if (store->CurrentGlobalData.SoundValue == 1)
            sound->OnUnMuteMusic();
        else
            sound->OnMuteMusic();
    }
};

// The two pickups share one source and so do turn and jump. Their clips must therefore be passed
// with the shot: assigning them to the source would overwrite its own clip, which the last check
// in the loop would notice.
TEST_F(SoundManagerTest, EachEffectIsAOneShotOnItsSourceWithItsClip) {
    struct Case {
        SoundType type;
        const char* source;
        const char* clip;
    };
    const Case cases[] = {
        {SoundType::ClickSound, "own:click", "own:click"},
        {SoundType::DiamondPickSound, "own:pickup", "diamond"},
        {SoundType::ArtefactPickSound, "own:pickup", "artefact"},
        {SoundType::CharacterTurnSound, "own:character", "turn"},
        {SoundType::CharacterJumpSound, "own:character", "jump"},
        {SoundType::WinLevel, "own:winLevel", "own:winLevel"},
        {SoundType::WinChapter, "own:winChapter", "own:winChapter"},
        {SoundType::WinWorld, "own:winWorld", "own:winWorld"},
        {SoundType::LoseLevel, "own:loseLevel", "own:loseLevel"},
        {SoundType::PurchaseSound, "own:purchase", "own:purchase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        device->calls.clear();
        sound->PlaySound(c.type);
        ASSERT_EQ(device->calls.size(), 1u);
        EXPECT_EQ(device->calls[0], (Played{Kind::OneShot, c.source, c.clip}));
        // The source keeps its own clip.
        EXPECT_EQ(device->clip(device->calls[0].handle).name(), c.source);
    }
}

// The casts give one value on either side of the effects; neither may fall back to some default
// clip.
TEST_F(SoundManagerTest, ValuesOutsideTheEffectsPlayNothing) {
    sound->PlaySound(static_cast<SoundType>(10));
    sound->PlaySound(static_cast<SoundType>(-1));
    EXPECT_TRUE(device->calls.empty());
}

// One frame is far shorter than the 0.3 s click, so the first is still sounding when the second
// starts. Two voices on the same source and no Stop show that the second did not cut it off.
TEST_F(SoundManagerTest, AClickOverASoundingClickPlaysOnTopOfIt) {
    sound->PlaySound(SoundType::ClickSound);
    engine->Frame();
    sound->PlaySound(SoundType::ClickSound);
    const auto shots = device->Of(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(device->voiceCount(shots[1].handle), 2);
    EXPECT_TRUE(device->Of(Kind::Stop).empty());
}

// Only the setting changes here, without OnMuteMusic, so the manager has to look at it by itself.
// Three seconds would be six tracks of 0.5 s, yet neither the index nor the counter may move.
TEST_F(SoundManagerTest, SoundSwitchOffSilencesEffectsAndStopsRotation) {
    EnterScene(MusicType::MainMenuMusic);
    SetSound(false);
    device->calls.clear();
    for (int t = 0; t <= 8; ++t) sound->PlaySound(static_cast<SoundType>(t));
    const float counter = sound->musicDurationCounter;
    RunSeconds(3);
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(sound->musicIndex, 0);
    EXPECT_EQ(sound->musicDurationCounter, counter);
}

TEST_F(SoundManagerTest, SwitchingBackOnRestartsTheCurrentTrackFromItsStartAtTheRememberedVolume) {
    EnterScene(MusicType::MainMenuMusic);
    sound->SetMusicVolume(0.4f);
    RunSeconds(0.7);  // into track B
    ASSERT_EQ(sound->musicIndex, 1);

    SetSound(false);
    sound->OnMuteMusic();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(sound->musicIsPlaying);
    // The source goes to zero while currentMusicVolume keeps 0.4, which is what unmuting puts
    // back.
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(sound->currentMusicVolume, 0.4f);
    // Two seconds would cover four tracks; if the rotation ran on while muted, the track after
    // unmuting would not be B.
    RunSeconds(2);
    EXPECT_FALSE(music->isPlaying());

    device->calls.clear();
    SetSound(true);
    sound->OnUnMuteMusic();
    ASSERT_EQ(TrackStarts().size(), 1u);
    EXPECT_EQ(TrackStarts()[0].first, "menu B");
    // Track B had played for about 0.2 s before the mute, so a zero here means a restart and not a
    // resume.
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_EQ(music->volume, 0.4f);
    engine->Frame();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, PlaylistRotatesWithItsRepeatCountAndWrapsAround) {
    struct Case {
        const char* name;
        MusicType type;
        // Repeats after the first hearing: 2 means that each track is heard three times.
        int loops;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"once each", MusicType::MainMenuMusic, 0, {"menu A", "menu B", "menu C", "menu A", "menu B"}},
        {"three times each", MusicType::GameplayMusic, 2, {"game A", "game B", "game A"}},
        {"one track", MusicType::GameplayMusic, 1, {"solo", "solo", "solo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This replaces the fixture's two tracks, so the case has to come after the one that needs
        // them. With a single track the index wraps onto itself and the track is started again.
        if (std::string(c.name) == "one track") sound->gameplayMusics = {Tone("solo", 0.5f)};
        sound->mainMusicLoopsBeforeChange = c.loops;
        sound->gameMusicLoopsBeforeChange = c.loops;
        device->calls.clear();
        EnterScene(c.type);
        const double start = engine->clock().realtimeSinceStartup();
        const double trackSeconds = 0.5 * (c.loops + 1);
        // Runs to the last expected start and half a track further. With three tracks at 1.5 s
        // each that is 1.5 * 2 + 0.25 = 3.25 s: late enough for a start near 3.0 s, too early for
        // the next at 4.5 s.
        RunSeconds(trackSeconds * double(c.expected.size() - 1) + 0.25);

        const auto starts = TrackStarts();
        ASSERT_EQ(starts.size(), c.expected.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i].first, c.expected[i]) << "track " << i;
            // Each track is heard loops + 1 times; every play-through ends on the frame after its length.
            const double playThroughs = double(i) * (c.loops + 1);
            // The allowance grows by a frame per play-through, with two to spare. For the third
            // track heard three times each, six play-throughs came before it, so it may be off by
            // 8/60 s, about 0.13 s.
            EXPECT_NEAR(starts[i].second - start, trackSeconds * double(i), (playThroughs + 2) / 60.0)
                << "track " << i;
        }
        // Between starts the source repeats the track by itself.
        EXPECT_TRUE(music->isPlaying());
    }
}

// 0.6 s is past the first track's 0.5 s, so the index moves only if the counter ignores the time
// scale. The scale is global and is put back for the tests that follow.
TEST_F(SoundManagerTest, MusicTurnsOnRealTimeWhileTheGameIsPaused) {
    EnterScene(MusicType::MainMenuMusic);
    engine::Time::SetTimeScale(0);
    RunSeconds(0.6);
    EXPECT_EQ(sound->musicIndex, 1);
    engine::Time::SetTimeScale(1);
}

TEST_F(SoundManagerTest, ChoosingAPlaylistAloneMakesNoSoundAndRewindsTheRotation) {
    EnterScene(MusicType::MainMenuMusic);
    RunSeconds(0.7);
    ASSERT_EQ(sound->musicIndex, 1);
    sound->OnMuteMusic();
    device->calls.clear();

    // The repeat count is set before PlayMusic because the call copies it into musicLoops.
    sound->gameMusicLoopsBeforeChange = 3;
    sound->PlayMusic(MusicType::GameplayMusic);
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(sound->musicIndex, 0);
    EXPECT_EQ(sound->musicLoopCount, 0);
    EXPECT_EQ(sound->musicDurationCounter, 0.0f);
    EXPECT_EQ(sound->musicLoops, 3);
    EXPECT_EQ(sound->currentMusicsArray.size(), 2u);
    // One second is longer than either track, so a rotation that started music while muted would
    // show up as a Play.
    RunSeconds(1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(device->Of(Kind::Play).empty());
}

// Unmuting asks for the track at index 0 of an empty list: nothing may be started, and
// musicIsPlaying must not claim otherwise.
TEST_F(SoundManagerTest, AnEmptyPlaylistStaysQuiet) {
    sound->gameplayMusics.clear();
    EnterScene(MusicType::GameplayMusic);
    RunSeconds(0.5);
    EXPECT_TRUE(device->Of(Kind::Play).empty());
    EXPECT_FALSE(sound->musicIsPlaying);
}

// The scene brings a second manager with no sources wired. The click at the end shows that the
// survivor is the wired one and that its sources outlived the scene change too.
TEST_F(SoundManagerTest, TheFirstManagerStaysLiveAcrossScenesAndADuplicateRemovesItself) {
    engine->scenes().Register("Next",
                              [] { engine::CreateObject("SoundManager").AddComponent<SoundManager>(); });
    ASSERT_TRUE(engine->scenes().LoadScene("Next"));
    engine->Frame();
    engine->Frame();
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(engine->FindObjectsOfType<SoundManager>().size(), 1u);
    sound->PlaySound(SoundType::ClickSound);
    EXPECT_EQ(device->Of(Kind::OneShot).size(), 1u);
}

}  // namespace
}  // namespace tapway
