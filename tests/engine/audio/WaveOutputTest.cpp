// Plays through OpenAL Soft's wave-file driver and reads back what came out of the mixer.
// Its own executable: the driver is chosen by the environment before the first ALC call.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SoundEncoder.h"
#include "engine/core/Resources.h"

namespace {

namespace fs = std::filesystem;

// Points OpenAL's wave driver at a file of this process; returns the file.
fs::path WaveOutputFile() {
    // The process id keeps test processes running side by side from writing to the same file.
    // Within one process both tests get the same path, so each must read its result before the
    // next one plays.
    const fs::path dir = fs::path(testing::TempDir()) / ("audio_wave_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out.wav";
    const fs::path conf = dir / "wave.conf";
    // The temporary stream closes at the end of this statement, so the configuration is complete
    // on disk before the environment points to it.
    std::ofstream(conf)
        << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n\n[wave]\nfile = "
        << out.string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    return out;
}

void PlayUntilDone(engine::AudioBackend& backend, engine::SourceHandle source) {
    // Playback runs in real time, so a source that never stops would hang the test. After five
    // seconds the loop gives up and the expectation below reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend.IsPlaying(source) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Passes the same 20 ms that the loop just slept, so the backend's clock roughly follows
        // the wall clock.
        backend.Update(0.02f);
    }
    EXPECT_FALSE(backend.IsPlaying(source));
    // Only the given source is watched. The extra wait leaves time for sound still in the mixer,
    // and for a one-shot started just after that source, to reach the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(WaveOutput, SoundComesOutOfTheMixerBelowFullScale) {
    // Has to run before the backend opens, since the driver is picked from the environment.
    const fs::path out = WaveOutputFile();

    const int rate = 44100;
    std::vector<float> tone(std::size_t(rate / 2));
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // Ramps up and down over 400 samples, about 9 ms, because a tone cut off abruptly would
        // click and could raise the measured peak.
        const float fade = std::min({1.0f, float(i) / 400.0f, float(tone.size() - i) / 400.0f});
        tone[i] = 0.8f * fade * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / float(rate));
    }
    const engine::AudioClip clip = engine::AudioClip::FromSamples("tone", tone, 1, rate);
    {
        // The inner scope destroys the backend before the file is loaded. A WAV header holds sizes
        // that are known only once writing has finished.
        std::string error;
        auto backend = engine::OpenALBackend::Open("", &error);
        ASSERT_NE(backend, nullptr) << error;
        const engine::SourceHandle source = backend->CreateSource();
        backend->SetClip(source, clip);
        backend->SetVolume(source, 0.5f);
        backend->Play(source);
        backend->PlayOneShot(source, clip, 0.5f);
        PlayUntilDone(*backend, source);
    }

    std::string error;
    const engine::AudioClip heard = engine::AudioClip::Load(out, &error);
    ASSERT_FALSE(heard.empty()) << error;
    EXPECT_EQ(heard.channels(), 2);
    EXPECT_EQ(heard.sampleRate(), rate);
    // The tone lasts 0.5 s; the lower limit leaves some slack for the mixer's block sizes.
    EXPECT_GE(heard.length(), 0.45f);

    float peak = 0.0f;
    double energy = 0.0;
    for (float s : heard.data()) {
        peak = std::max(peak, std::fabs(s));
        energy += double(s) * s;
    }
    // The peak alone could come from a single click. The RMS shows that sound lasted, with a low
    // limit because silence around the tone also counts.
    const double rms = std::sqrt(energy / double(heard.data().size()));
    // Two voices of 0.8 x 0.5 in phase: about 0.8 before panning, never clipped.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.99f);
    EXPECT_GT(rms, 0.02);
}

// Music streamed from a file in the resources comes out whole: no gap where a buffer was refilled, in
// either encoding the game ships.
class StreamedTrack : public testing::TestWithParam<engine::SoundEncoding> {};

TEST_P(StreamedTrack, ComesOutWithoutGaps) {
    const fs::path out = WaveOutputFile();
    const int rate = 44100;
    // The extension follows the encoding, so the resource name matches the bytes stored under it.
    const std::string path =
        GetParam() == engine::SoundEncoding::Wav16 ? "sounds/track.wav" : "sounds/track.ogg";
    {
        std::vector<float> tone(std::size_t(rate * 2));  // 2 s: the queue of buffers refills twice
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 330.0f * float(i) / float(rate));
        std::string error;
        const std::vector<std::uint8_t> bytes =
            engine::EncodeSound(tone, 1, rate, engine::SoundEncodeOptions{GetParam()}, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        auto memory = std::make_unique<engine::files::MemoryBackend>();
        memory->Add(path, std::string(bytes.begin(), bytes.end()));
        // Replaces the resource backend for the whole process, so the track is found by its path
        // without any file on disk.
        engine::Resources::SetBackend(std::move(memory));
    }
    std::string error;
    const engine::AudioClip track_clip = engine::AudioClip::StreamResource(path, &error);
    // A clip decoded whole in advance would play without refilling buffers and prove nothing about
    // streaming, so the test insists on a streamed one.
    ASSERT_TRUE(track_clip.streamed()) << error;
    EXPECT_EQ(track_clip.samples(), std::size_t(rate * 2));
    {
        // The clip is declared outside this scope and therefore outlives the backend and the
        // source that plays it.
        auto backend = engine::OpenALBackend::Open("", &error);
        ASSERT_NE(backend, nullptr) << error;
        const engine::SourceHandle source = backend->CreateSource();
        backend->SetClip(source, track_clip);
        backend->Play(source);
        PlayUntilDone(*backend, source);
    }
    // Comes after the backend is gone, so the in-memory track stays in place for as long as it is
    // being played.
    engine::Resources::SetRoot({});

    const engine::AudioClip heard = engine::AudioClip::Load(out, &error);
    ASSERT_FALSE(heard.empty()) << error;
    const std::vector<float> data = heard.data();
    // Find the start, then every 10 ms window of the 2 s that follow must carry the tone.
    std::size_t start = 0;
    while (start < data.size() && std::fabs(data[start]) < 0.05f) ++start;
    // Both count interleaved stereo samples: 441 frames make a window of 882, and two seconds make
    // 176,400.
    const std::size_t window = std::size_t(rate / 100) * 2, length = std::size_t(rate) * 2 * 2;
    // One window of slack covers the quiet samples skipped while looking for the start. If nothing
    // was heard, start equals the data size and this fails. It also keeps the loop below inside
    // the data.
    ASSERT_GE(data.size(), start + length - window) << "the track was cut short";
    int silent = 0;
    // Leaves out the last window, where the tone may already have ended, and so checks 199
    // windows.
    for (std::size_t w = start; w + window <= start + length - window; w += window) {
        double energy = 0;
        for (std::size_t i = w; i < w + window; ++i) energy += double(data[i]) * data[i];
        // Ten milliseconds hold more than three periods of 330 Hz, so the RMS of a window with the
        // tone cannot drop this low merely because of where the wave happens to be.
        if (std::sqrt(energy / double(window)) < 0.05) ++silent;
    }
    EXPECT_EQ(silent, 0) << "windows of silence inside the track";
}

INSTANTIATE_TEST_SUITE_P(Encodings, StreamedTrack,
                         testing::Values(engine::SoundEncoding::Wav16, engine::SoundEncoding::OggVorbis),
                         [](const auto& test) {
                             // Names the two runs by encoding; without this, a failure would show
                             // only the parameter's index.
                             return test.param == engine::SoundEncoding::Wav16 ? std::string("Wav")
                                                                               : std::string("Vorbis");
                         });

}  // namespace
