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

namespace {

namespace fs = std::filesystem;

TEST(WaveOutput, SoundComesOutOfTheMixerBelowFullScale) {
    const fs::path dir = fs::path(testing::TempDir()) / ("audio_wave_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "out.wav";
    const fs::path conf = dir / "wave.conf";
    std::ofstream(conf)
        << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n\n[wave]\nfile = "
        << out.string() << "\n";
    ASSERT_EQ(::setenv("ALSOFT_DRIVERS", "wave", 1), 0);
    ASSERT_EQ(::setenv("ALSOFT_CONF", conf.c_str(), 1), 0);

    const int rate = 44100;
    std::vector<float> tone(std::size_t(rate / 2));
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const float fade = std::min({1.0f, float(i) / 400.0f, float(tone.size() - i) / 400.0f});
        tone[i] = 0.8f * fade * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / float(rate));
    }
    const engine::AudioClip clip = engine::AudioClip::FromSamples("tone", tone, 1, rate);
    {
        std::string error;
        auto backend = engine::OpenALBackend::Open("", &error);
        ASSERT_NE(backend, nullptr) << error;
        const engine::SourceHandle source = backend->CreateSource();
        backend->SetClip(source, clip);
        backend->SetVolume(source, 0.5f);
        backend->Play(source);
        backend->PlayOneShot(source, clip, 0.5f);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (backend->IsPlaying(source) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            backend->Update(0.02f);
        }
        EXPECT_FALSE(backend->IsPlaying(source));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    std::string error;
    const engine::AudioClip heard = engine::AudioClip::Load(out, &error);
    ASSERT_FALSE(heard.empty()) << error;
    EXPECT_EQ(heard.channels(), 2);
    EXPECT_EQ(heard.sampleRate(), rate);
    EXPECT_GE(heard.length(), 0.45f);

    float peak = 0.0f;
    double energy = 0.0;
    for (float s : heard.data()) {
        peak = std::max(peak, std::fabs(s));
        energy += double(s) * s;
    }
    const double rms = std::sqrt(energy / double(heard.data().size()));
    // Two voices of 0.8 x 0.5 in phase: about 0.8 before panning, never clipped.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 0.99f);
    EXPECT_GT(rms, 0.02);
}

}  // namespace
