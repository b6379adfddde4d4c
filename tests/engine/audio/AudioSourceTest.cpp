// Audio sources on scene objects, driven by a headless engine with the silent backend.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Runs during static initialisation, so the variable is in place before a test can open a device.
// The last argument 0 leaves a value already set in the environment alone.
const bool kNullDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// Builds a mono clip at 8000 samples per second with a constant level of 0.2; Clip(0.5f) holds
// 4000 samples.
AudioClip Clip(float seconds) {
    return AudioClip::FromSamples("clip", std::vector<float>(std::size_t(seconds * 8000), 0.2f), 1, 8000);
}

struct AudioScene : testing::Test {
    // Declaration order matters: members are initialised top down, audio is created through
    // engine, and silent is taken from audio. The static_cast checks nothing at run time, so it
    // relies on the default AudioService having a SilentBackend.
    Engine engine;  // fixed 1/60 s frames
    AudioService& audio = engine.AddService<AudioService>();
    SilentBackend& silent = static_cast<SilentBackend&>(audio.backend());

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }

    // A source made from a template, as a scene builder does, so playOnAwake sees its clip.
    AudioSource& Spawn(const AudioClip& clip, bool playOnAwake, bool loop = false) {
        Object& tmpl = engine.CreateTemplate("speaker");
        // s belongs to the template. The fields must be set before Instantiate copies them, and
        // the reference returned is to the copy's component.
        AudioSource& s = tmpl.AddComponent<AudioSource>();
        s.clip = clip;
        s.playOnAwake = playOnAwake;
        s.loop = loop;
        return *engine.Instantiate(tmpl).GetComponent<AudioSource>();
    }
};

TEST_F(AudioScene, PlayOnAwakeStartsAndTheRealClockEndsItEvenWhenTheGameIsPaused) {
    AudioSource& music = Spawn(Clip(0.5f), true);
    EXPECT_TRUE(music.isPlaying());
    engine.clock().SetTimeScale(0.0);
    // 15 frames of 1/60 s make 0.25 s. The next 20 bring the total to 35 frames, about 0.58 s,
    // which is past the 0.5 s clip although game time stands still.
    Frames(15);
    EXPECT_NEAR(music.time(), 0.25f, 0.02f);
    Frames(20);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioScene, WithoutPlayOnAwakeNothingPlaysUntilAsked) {
    AudioSource& s = Spawn(Clip(0.5f), false);
    Frames(2);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioScene, OneShotsStackOverTheSourceAndKeepItsClip) {
    const AudioClip own = Clip(1.0f);
    AudioSource& click = Spawn(own, false);
    click.PlayOneShot(Clip(0.2f));
    // Three frames are 0.05 s, so the second shot starts while the first still sounds and ends at
    // 0.25 s. The 20 frames below outlast both.
    Frames(3);
    click.PlayOneShot(Clip(0.2f));
    EXPECT_TRUE(click.isPlaying());
    EXPECT_TRUE(click.clip == own);
    Frames(20);
    EXPECT_FALSE(click.isPlaying());
}

TEST_F(AudioScene, FieldsSetWhilePlayingTakeEffectAndANewClipStopsTheOld) {
    AudioSource& s = Spawn(Clip(2.0f), true, true);
    s.volume = 0.4f;
    s.pitch = 2.0f;
    // The 31 frames at pitch 2 advance the clip by 31 * 2 / 60 = 1.033 s, the value expected
    // below. The tolerance also allows the first frame to run at the old pitch.
    Frames(1);
    Frames(30);
    EXPECT_NEAR(s.time(), 1.0f + 2.0f / 60.0f, 0.05f);
    s.clip = Clip(1.0f);
    // The new clip is assigned as a plain field, so a frame has to pass before the stop is
    // checked. Playback then needs an explicit Play(), and loop keeps its value.
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(s.loop);
}

TEST_F(AudioScene, DisablingStopsAndDestroyingGivesTheVoiceBack) {
    AudioSource& s = Spawn(Clip(2.0f), true);
    const int sources = silent.sourceCount();
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    // Enabling starts the clip again without a call to Play(), as playOnAwake is set on this
    // source.
    s.SetEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    engine.Destroy(s.gameObject());
    // The voice count is read only after a frame has followed Destroy().
    Frames(1);
    EXPECT_EQ(silent.sourceCount(), sources - 1);
}

TEST_F(AudioScene, EveryCopyOfATemplateHasItsOwnVoice) {
    Object& tmpl = engine.CreateTemplate("speaker");
    tmpl.AddComponent<AudioSource>().clip = Clip(1.0f);
    tmpl.GetComponent<AudioSource>()->playOnAwake = false;
    AudioSource& a = *engine.Instantiate(tmpl).GetComponent<AudioSource>();
    AudioSource& b = *engine.Instantiate(tmpl).GetComponent<AudioSource>();
    a.Play();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    b.PlayOneShot(Clip(0.1f));
    // Only a is stopped here; the one-shot on b must go on, which it would not if both copies
    // shared a voice.
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
}

TEST(AudioSourceAlone, WithoutAnAudioServiceItIsQuietlyInert) {
    Engine engine;
    Object& o = engine.CreateObject("speaker");
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = Clip(1.0f);
    s.Play();
    s.PlayOneShot(Clip(0.1f));
    // The calls are accepted but leave no trace: time() still reads 0 after a seek to 0.5 s.
    s.SetTime(0.5f);
    engine.Frame();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST(AudioServiceChoice, TheAppPicksOpenALOrSilenceAtStartUp) {
    log::SetEchoToStderr(false);
    struct Case {
        AudioBackendOptions options;
        const char* backend;
    };
    const Case cases[] = {{{AudioBackendKind::Silent, ""}, "silent"},
                          {{AudioBackendKind::OpenAL, ""}, "openal"},
                          {{AudioBackendKind::OpenAL, "Tapway Missing Device"}, "silent"}};
    // A new engine per case means that Find() has to return the service of this round, not one
    // left from the last. The checks are EXPECT, which do not leave the test early, so the log
    // echo is switched on again below even after a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backend);
        Engine engine;
        AudioService& audio = engine.AddService<AudioService>(c.options);
        EXPECT_EQ(audio.backend().name(), c.backend);
        EXPECT_EQ(AudioService::Find(), &audio);
        Object& o = engine.CreateObject("speaker");
        AudioSource& s = o.AddComponent<AudioSource>();
        s.PlayOneShot(Clip(0.5f));
        EXPECT_TRUE(s.isPlaying());
        engine.Frame();
    }
    log::SetEchoToStderr(true);
}

}  // namespace
