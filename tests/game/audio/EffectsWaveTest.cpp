// Plays every effect and a footstep of the game's own content through OpenAL Soft's wave-file driver and
// reads back what the mixer wrote. Its own executable: the driver is chosen before the first device call.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/audio/SoundManagerContent.h"

namespace tapway {
namespace {

namespace fs = std::filesystem;
using SoundType = SoundManager::SoundType;

// Runs at least one frame before asking whether the source still plays. The sleep gives the mixer
// real time to work in, and the six-second deadline keeps a source that does not end from hanging
// the test.
void PlayUntilQuiet(engine::Engine& engine, const engine::AudioSource& source) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    do {
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (source.isPlaying() && std::chrono::steady_clock::now() < deadline);
}

TEST(EffectsWave, EveryEffectComesOutAndStaysBelowFullScale) {
    // The process id keeps runs that go on at the same time out of each other's files.
    const fs::path dir = fs::path(::testing::TempDir()) / ("effects_wave_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "effects.wav";
    const fs::path conf = dir / "wave.conf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // settings are on disk before OpenAL Soft reads them.
    std::ofstream(conf)
        << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n\n[wave]\nfile = "
        << out.string() << "\n";
    // Both variables must be set before the audio service below opens the device; the last
    // argument replaces a value already in the environment.
    ASSERT_EQ(::setenv("ALSOFT_DRIVERS", "wave", 1), 0);
    ASSERT_EQ(::setenv("ALSOFT_CONF", conf.c_str(), 1), 0);

    engine::Resources::SetRoot(engine::Resources::FindDefaultRoot("/proc/self/exe"));
    float expectedSeconds = 0;
    {
        // The engine lives in its own block so that it is torn down, and the device with it,
        // before the wave file is read.
        engine::Engine engine;
        auto& audio = engine.AddService<engine::AudioService>(
            engine::AudioBackendOptions{engine::AudioBackendKind::OpenAL, ""});
        // Stops here if another backend was put in place, since nothing would be written to the
        // file then.
        ASSERT_EQ(audio.backend().name(), "openal");
        SoundManager& sound = BuildSoundManager();
        CharacterFootstepSounds& steps = AddFootstepSounds(engine.CreateObject("Player"));
        // Footsteps stay off while the effects play, so that no step mixes into them.
        steps.SetEnabled(false);
        engine.Frame();

        // Each entry pairs an effect with the source to wait on. Turn and jump share one source,
        // as do the diamond and artefact pickups, so each effect has to finish before the next one
        // starts. The table holds pointers to the Refs, hence the double dereference in the loop.
        const std::pair<SoundType, engine::Ref<engine::AudioSource>*> effects[] = {
            {SoundType::ClickSound, &sound.clickSoundSource},
            {SoundType::CharacterTurnSound, &sound.characterSoundSource},
            {SoundType::CharacterJumpSound, &sound.characterSoundSource},
            {SoundType::DiamondPickSound, &sound.pickupSoundSource},
            {SoundType::ArtefactPickSound, &sound.pickupSoundSource},
            {SoundType::WinLevel, &sound.winLevelSoundSource},
            {SoundType::WinChapter, &sound.winChapterSoundSource},
            {SoundType::WinWorld, &sound.winWorldSoundSource},
            {SoundType::LoseLevel, &sound.loseLevelSoundSource},
        };
        for (const auto& [type, source] : effects) {
            sound.PlaySound(type);
            PlayUntilQuiet(engine, **source);
        }
        for (const engine::AudioClip* c :
             {&sound.clickSoundSource->clip, &sound.characterTurnSound, &sound.characterJumpSound,
              &sound.diamondPickupSound, &sound.artefactPickupSound, &sound.winLevelSoundSource->clip,
              &sound.winChapterSoundSource->clip, &sound.winWorldSoundSource->clip,
              &sound.loseLevelSoundSource->clip}) {
            // Adds up the nine effect clips only. Since they play one after another, the file must
            // be at least this long; the footstep is not counted.
            expectedSeconds += c->length();
        }
        steps.CharacterSpeed = 1;
        steps.SetEnabled(true);
        engine.Frame();
        steps.SetEnabled(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    std::string error;
    const engine::AudioClip heard = engine::AudioClip::Load(out, &error);
    ASSERT_FALSE(heard.empty()) << error;
    ASSERT_EQ(heard.channels(), 2);
    EXPECT_GE(heard.length(), expectedSeconds);

    // Peak over everything, and how much of the file carries sound, in 10 ms windows.
    const auto data = heard.data();
    // At 44100 Hz a window is 441 frames, which makes 882 floats because the two channels are
    // interleaved.
    const std::size_t window = std::size_t(heard.sampleRate() / 100) * 2;
    float peak = 0;
    int soundingWindows = 0;
    for (std::size_t start = 0; start + window <= data.size(); start += window) {
        double energy = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            peak = std::max(peak, std::fabs(data[i]));
            energy += double(data[i]) * data[i];
        }
        // The root mean square over both channels decides whether a window carries sound, so a
        // single stray sample is not enough.
        if (std::sqrt(energy / double(window)) > 0.002) ++soundingWindows;
    }
    RecordProperty("peak", std::to_string(peak));
    RecordProperty("sounding_seconds", std::to_string(soundingWindows / 100.0));
    RecordProperty("effect_seconds", std::to_string(expectedSeconds));
    // The lower bound shows that real sound reached the file, and the upper one that the mix kept
    // clear of full scale.
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.99f);
    // Effects fade out, so their tails fall below the threshold; most of each must be heard.
    EXPECT_GT(soundingWindows / 100.0, 0.5 * expectedSeconds);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tapway
