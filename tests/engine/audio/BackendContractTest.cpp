// Both backends keep the same promises; the OpenAL one runs on the null driver in real time.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

// Before the first ALC call: no sound card is needed, whatever the caller's environment.
const bool kNullDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

using engine::AudioBackend;
using engine::AudioClip;
using engine::SourceHandle;

// Streamed clips come from WAV files in an in-memory resource backend.
engine::files::MemoryBackend* g_streamedSounds = nullptr;

// Encodes through a temporary file and reads it back. The process id in the name keeps test
// processes running side by side from overwriting each other's file.
std::string WavBytes(const std::vector<float>& samples, int channels, int rate) {
    const std::string path = testing::TempDir() + "/contract_" + std::to_string(::getpid()) + ".wav";
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // sf_writef_float counts frames, not single values: 88200 interleaved stereo samples are 44100
    // frames.
    sf_writef_float(f, samples.data(), sf_count_t(samples.size() / std::size_t(channels)));
    // Closing has to come before the read below, since it flushes the data and completes the WAV
    // header.
    sf_close(f);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

// Makes a quiet sine at 22050 Hz, with the same signal in each channel. A 2 s stereo tone has
// 44100 frames and 88200 samples. The fixture decides through g_streamedSounds whether the clip
// holds its samples or streams them, so the test bodies are the same for both.
AudioClip Tone(float seconds, int channels = 1) {
    const int rate = 22050;
    const int frames = int(seconds * float(rate));
    std::vector<float> s(std::size_t(frames * channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            s[std::size_t(i * channels + c)] = 0.3f * std::sin(0.1f * float(i));
    }
    if (!g_streamedSounds) return AudioClip::FromSamples("tone", std::move(s), channels, rate);
    // The counter gives each streamed tone its own path, so a later tone cannot replace the data
    // of one that is still playing.
    static int serial = 0;
    const std::string path = "sounds/tone_" + std::to_string(++serial) + ".wav";
    g_streamedSounds->Add(path, WavBytes(s, channels, rate));
    return AudioClip::StreamResource(path);
}

enum class Kind { Silent, OpenAL, SilentStreamed, OpenALStreamed };

class BackendContract : public testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam() == Kind::SilentStreamed || GetParam() == Kind::OpenALStreamed) {
            auto memory = std::make_unique<engine::files::MemoryBackend>();
            // The raw pointer is taken before the move: Resources owns the backend from then on,
            // and Tone() only adds files through it.
            g_streamedSounds = memory.get();
            engine::Resources::SetBackend(std::move(memory));
        }
        if (GetParam() == Kind::Silent || GetParam() == Kind::SilentStreamed) {
            backend_ = std::make_unique<engine::SilentBackend>();
        } else {
            std::string error;
            backend_ = engine::OpenALBackend::Open("", &error);
            // Skipping in SetUp keeps the test body from running, but TearDown still runs and must
            // cope with a null backend_.
            if (!backend_) GTEST_SKIP() << "no OpenAL device here: " << error;
        }
        source_ = backend_->CreateSource();
        ASSERT_TRUE(backend_->IsValid(source_));
    }
    void TearDown() override {
        // The audio backend goes first, while the resources that its streamed clips read from are
        // still in place. Clearing the pointer makes Tone() build in-memory clips again for the
        // next test.
        backend_.reset();
        g_streamedSounds = nullptr;
        engine::Resources::SetRoot({});
    }

    // Lets `seconds` of playback pass; returns the time that really passed.
    double Advance(double seconds) {
        // A backend that is not audible moves only by the time handed to Update(), so it gets
        // exactly the seconds asked for and the test does not wait.
        if (!backend_->audible()) {
            backend_->Update(float(seconds));
            return seconds;
        }
        const auto begin = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        // A sleep may last longer than requested. The measured time goes to Update() and back to
        // the caller, so that expected positions can be worked out from what really passed.
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        backend_->Update(float(elapsed));
        return elapsed;
    }

    AudioBackend& b() { return *backend_; }

    std::unique_ptr<AudioBackend> backend_;
    SourceHandle source_ = SourceHandle::None;
};

TEST_P(BackendContract, PlayStartsTheClipAndItEndsOnItsOwn) {
    const AudioClip clip = Tone(0.1f);
    b().SetClip(source_, clip);
    EXPECT_FALSE(b().IsPlaying(source_));
    b().Play(source_);
    EXPECT_TRUE(b().IsPlaying(source_));
    EXPECT_EQ(b().voiceCount(source_), 1);
    // Three times the clip's length leaves room for the latency of a real-time device.
    Advance(0.3);
    EXPECT_FALSE(b().IsPlaying(source_));
    EXPECT_EQ(b().voiceCount(source_), 0);
    // After the natural end the position is back at 0 and the clip is still assigned, so it could
    // be played again.
    EXPECT_FLOAT_EQ(b().time(source_), 0.0f);
    EXPECT_TRUE(b().clip(source_) == clip);
}

TEST_P(BackendContract, ALoopingClipGoesOnPastItsEnd) {
    b().SetClip(source_, Tone(0.1f));
    b().SetLoop(source_, true);
    b().Play(source_);
    // 0.35 s is three and a half passes of the 0.1 s clip. The position must wrap with each pass
    // instead of adding up, hence the limit of one clip length.
    Advance(0.35);
    EXPECT_TRUE(b().IsPlaying(source_));
    EXPECT_LT(b().time(source_), 0.1f + 1e-3f);
    // Clearing the loop flag during playback lets the current pass run out; no Stop() is needed.
    b().SetLoop(source_, false);
    Advance(0.3);
    EXPECT_FALSE(b().IsPlaying(source_));
}

TEST_P(BackendContract, OneShotsOverlapEachOtherAndLeaveTheClipAlone) {
    const AudioClip music = Tone(2.0f, 2);
    const AudioClip click = Tone(0.15f);
    b().SetClip(source_, music);
    b().PlayOneShot(source_, click);
    b().PlayOneShot(source_, click, 0.5f);
    // One-shots alone make the source count as playing, before its own clip has been started.
    EXPECT_EQ(b().voiceCount(source_), 2);
    EXPECT_TRUE(b().IsPlaying(source_));
    EXPECT_TRUE(b().clip(source_) == music);
    b().Play(source_);
    b().PlayOneShot(source_, click);
    // Two earlier shots, the clip and a third shot make four voices. After 0.4 s the 0.15 s shots
    // are gone and only the 2 s clip is left.
    EXPECT_EQ(b().voiceCount(source_), 4);
    Advance(0.4);
    EXPECT_EQ(b().voiceCount(source_), 1);
    EXPECT_TRUE(b().IsPlaying(source_));
}

// Stop() ends both sorts of voice and rewinds, unlike Pause(), which keeps the voices and the
// position.
TEST_P(BackendContract, StopEndsTheClipAndEveryOneShot) {
    b().SetClip(source_, Tone(1.0f));
    b().Play(source_);
    b().PlayOneShot(source_, Tone(1.0f));
    Advance(0.1);
    b().Stop(source_);
    EXPECT_FALSE(b().IsPlaying(source_));
    EXPECT_EQ(b().voiceCount(source_), 0);
    EXPECT_FLOAT_EQ(b().time(source_), 0.0f);
}

TEST_P(BackendContract, PauseHoldsThePlaceAndUnPauseGoesOn) {
    b().SetClip(source_, Tone(1.5f));
    b().Play(source_);
    b().PlayOneShot(source_, Tone(1.5f));
    Advance(0.1);
    b().Pause(source_);
    EXPECT_TRUE(b().IsPaused(source_));
    EXPECT_FALSE(b().IsPlaying(source_));
    // Paused voices still count, the clip and the one-shot alike, though IsPlaying() is false.
    EXPECT_EQ(b().voiceCount(source_), 2);
    const float held = b().time(source_);
    EXPECT_GT(held, 0.0f);
    // Time passes for the backend here but not for the source, so the position must stay where it
    // was held.
    Advance(0.2);
    EXPECT_NEAR(b().time(source_), held, 1e-3f);
    b().UnPause(source_);
    EXPECT_TRUE(b().IsPlaying(source_));
    EXPECT_FALSE(b().IsPaused(source_));
    Advance(0.1);
    EXPECT_GT(b().time(source_), held);
}

TEST_P(BackendContract, ChangingTheClipStopsItButNotTheOneShots) {
    b().SetClip(source_, Tone(1.0f));
    b().Play(source_);
    b().PlayOneShot(source_, Tone(1.0f));
    b().SetClip(source_, Tone(0.5f, 2));
    // Only the one-shot is left: the new clip does not start by itself, and Play() below brings
    // the count to two.
    EXPECT_EQ(b().voiceCount(source_), 1);
    EXPECT_EQ(b().clip(source_).channels(), 2);
    b().Play(source_);
    EXPECT_EQ(b().voiceCount(source_), 2);
}

TEST_P(BackendContract, PitchSetsThePaceOfPlayback) {
    b().SetClip(source_, Tone(0.4f));
    b().SetPitch(source_, 2.0f);
    b().Play(source_);
    // At pitch 2 the 0.4 s clip is over after 0.2 s, well within the 0.35 s.
    Advance(0.35);
    EXPECT_FALSE(b().IsPlaying(source_));

    b().SetClip(source_, Tone(3.0f));
    b().SetPitch(source_, 0.5f);
    b().Play(source_);
    // At pitch 0.5 a wait of 0.3 s moves the clip by about 0.15 s. The upper bound is half the
    // measured time plus 0.06 s, so an overlong sleep does not fail the test, while playback at
    // normal pace, near 0.3 s, would.
    const double elapsed = Advance(0.3);
    EXPECT_TRUE(b().IsPlaying(source_));
    EXPECT_GT(b().time(source_), 0.05f);
    EXPECT_LT(b().time(source_), float(elapsed * 0.5 + 0.06));
}

TEST_P(BackendContract, TimeSetWhileStoppedIsWherePlayBegins) {
    b().SetClip(source_, Tone(2.0f));
    b().SetTime(source_, 1.25f);
    EXPECT_NEAR(b().time(source_), 1.25f, 1e-3f);
    b().Play(source_);
    // The lower bound shows that Play() starts from the stored 1.25 s and does not rewind.
    EXPECT_GE(b().time(source_), 1.2f);
    b().SetTime(source_, 0.5f);
    EXPECT_LT(b().time(source_), 0.6f);
    // A seek beyond the end is accepted, but the position reported stays within the clip's 2 s.
    b().SetTime(source_, 99.0f);
    EXPECT_LE(b().time(source_), 2.0f);
}

TEST_P(BackendContract, SettingsAreKeptWithinTheirRanges) {
    struct Case {
        float in, volume, pitch;
    };
    // One input drives both setters. Volume is held to 0 to 1 and pitch to kMinPitch to kMaxPitch,
    // so 2.0 becomes volume 1 but stays pitch 2. NaN needs handling of its own, because its
    // comparisons with both limits are false and a plain clamp would let it through; it gives
    // volume 0 and pitch 1.
    const Case cases[] = {{0.5f, 0.5f, 0.5f},
                          {2.0f, 1.0f, 2.0f},
                          {-1.0f, 0.0f, AudioBackend::kMinPitch},
                          {0.0f, 0.0f, AudioBackend::kMinPitch},
                          {10.0f, 1.0f, AudioBackend::kMaxPitch},
                          {NAN, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        b().SetVolume(source_, c.in);
        b().SetPitch(source_, c.in);
        EXPECT_FLOAT_EQ(b().volume(source_), c.volume);
        EXPECT_FLOAT_EQ(b().pitch(source_), c.pitch);
    }
    b().SetMute(source_, true);
    b().SetLoop(source_, true);
    EXPECT_TRUE(b().mute(source_));
    EXPECT_TRUE(b().loop(source_));
    b().SetMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(b().masterVolume(), 1.0f);
}

TEST_P(BackendContract, AMutedSourceStillRuns) {
    b().SetMute(source_, true);
    b().SetClip(source_, Tone(0.1f));
    b().Play(source_);
    b().PlayOneShot(source_, Tone(0.1f));
    EXPECT_TRUE(b().IsPlaying(source_));
    // Mute silences the output but must not hold back time: both 0.1 s voices run out as they
    // would when heard.
    Advance(0.3);
    EXPECT_EQ(b().voiceCount(source_), 0);
}

TEST_P(BackendContract, NothingToPlayPlaysNothing) {
    // No clip has been set on the source yet, and the one-shot is an empty clip; neither may take
    // up a voice. Without a clip there is nothing to seek in either, so the time stays 0.
    b().Play(source_);
    b().PlayOneShot(source_, AudioClip{});
    EXPECT_FALSE(b().IsPlaying(source_));
    EXPECT_EQ(b().voiceCount(source_), 0);
    b().SetTime(source_, 1.0f);
    EXPECT_FLOAT_EQ(b().time(source_), 0.0f);
}

TEST_P(BackendContract, DeadHandlesAreHarmless) {
    b().SetClip(source_, Tone(1.0f));
    b().Play(source_);
    b().DestroySource(source_);
    // Three sorts of dead handle: one that was valid until just now, the None value, and a number
    // that CreateSource() did not return here. Setters must ignore them, and queries must answer
    // false, 0 or an empty clip.
    for (SourceHandle dead : {source_, SourceHandle::None, SourceHandle{12345}}) {
        EXPECT_FALSE(b().IsValid(dead));
        b().SetClip(dead, Tone(0.1f));
        b().SetVolume(dead, 0.5f);
        b().Play(dead);
        b().PlayOneShot(dead, Tone(0.1f));
        b().Pause(dead);
        b().SetTime(dead, 0.1f);
        b().Stop(dead);
        b().DestroySource(dead);
        EXPECT_FALSE(b().IsPlaying(dead));
        EXPECT_EQ(b().voiceCount(dead), 0);
        EXPECT_TRUE(b().clip(dead).empty());
    }
    // An update after the source was destroyed in mid-play must not touch the voice it had.
    b().Update(0.1f);
}

TEST_P(BackendContract, PastTheVoiceLimitTheOldestOneShotMakesRoom) {
    const SourceHandle other = b().CreateSource();
    const AudioClip shot = Tone(2.0f);
    // The limit is shared by all sources of the backend. The five shots on source_ are the oldest,
    // so filling the limit from other pushes them out, and source_ ends with none while other
    // holds the full number.
    for (int i = 0; i < 5; ++i) b().PlayOneShot(source_, shot);
    for (int i = 0; i < AudioBackend::kMaxOneShotVoices; ++i) b().PlayOneShot(other, shot);
    EXPECT_EQ(b().voiceCount(source_), 0);
    EXPECT_EQ(b().voiceCount(other), AudioBackend::kMaxOneShotVoices);
    // Stopping other frees its voices, so the next shot on source_ finds room.
    b().Stop(other);
    b().PlayOneShot(source_, shot);
    EXPECT_EQ(b().voiceCount(source_), 1);
}

TEST_P(BackendContract, ClipsOutliveTheCallerWhileTheyPlay) {
    {
        // The temporary clips are destroyed at the end of each statement. From there on the
        // backend itself must keep their samples alive.
        b().PlayOneShot(source_, Tone(0.1f));
        b().SetClip(source_, Tone(0.1f));
        b().Play(source_);
    }
    EXPECT_EQ(b().voiceCount(source_), 2);
    Advance(0.3);
    // Setting an empty clip takes the old one off the source, so that the update below can release
    // its buffers.
    b().SetClip(source_, AudioClip{});
    // Played-out buffers are let go; later clips still play.
    b().Update(0.01f);
    b().PlayOneShot(source_, Tone(0.1f));
    EXPECT_EQ(b().voiceCount(source_), 1);
}

// A streamed clip of 2.5 s outlasts its queue of buffers three times over: it is refilled as it plays.
TEST_P(BackendContract, ALongClipPlaysToItsEndAndLoopsWithoutAGap) {
    const AudioClip clip = Tone(2.5f);
    b().SetClip(source_, clip);
    b().Play(source_);
    double played = 0;
    float last = 0;
    bool monotonic = true;
    while (played < 2.0) {
        // Small steps matter: Update() is called about every 0.05 s, as a game would do, which
        // gives a streamed clip the chance to refill its queue before it runs dry.
        played += Advance(0.05);
        const float t = b().time(source_);
        // A refill must not make the reported position jump back, so the smallest step backwards
        // is remembered across the whole run.
        monotonic = monotonic && t >= last;
        last = t;
        ASSERT_TRUE(b().IsPlaying(source_)) << "stopped after " << played << " s";
    }
    EXPECT_TRUE(monotonic);
    // The tolerance of 0.15 s covers device latency. A gap between buffers would leave the
    // position further behind the time that passed.
    EXPECT_NEAR(last, float(played), 0.15f);
    // Looping is switched on at about 2 s, before the end at 2.5 s. After 3 s the second pass is
    // at about 0.5 s, hence the limit of 1 s.
    b().SetLoop(source_, true);
    while (played < 3.0) played += Advance(0.05);
    EXPECT_TRUE(b().IsPlaying(source_)) << "a looping clip goes on past its end";
    EXPECT_LT(b().time(source_), 1.0f);
    // With looping off the second pass still plays out, ending at about 5 s; waiting until 5.5 s
    // leaves half a second to spare.
    b().SetLoop(source_, false);
    while (played < 5.5) played += Advance(0.05);
    EXPECT_FALSE(b().IsPlaying(source_));
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendContract,
                         testing::Values(Kind::Silent, Kind::OpenAL, Kind::SilentStreamed,
                                         Kind::OpenALStreamed),
                         [](const auto& param_info) {
                             // The names become part of the test names, so they must be unique and
                             // hold only letters, digits or underscores. The default branch gives
                             // each path a return value, and a kind added later needs a case of
                             // its own to avoid a duplicate name.
                             switch (param_info.param) {
                                 case Kind::Silent:
                                     return "Silent";
                                 case Kind::OpenAL:
                                     return "OpenAL";
                                 case Kind::SilentStreamed:
                                     return "SilentStreamed";
                                 default:
                                     return "OpenALStreamed";
                             }
                         });

}  // namespace
