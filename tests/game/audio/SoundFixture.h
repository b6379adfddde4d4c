/*
 * Gives the sound tests a live engine whose audio calls can be read back from a recording device.
 * SetUp settles the data directory, the resource root and the log before it makes the engine, then
 * adds the audio service and the store. Tests move time forward by running frames, and TearDown
 * undoes the global settings once the engine is gone.
 */
#pragma once
// An engine with a recording sound device, a progress store in a scratch directory and a quiet log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/DataManager.h"
#include "tests/game/audio/RecordingBackend.h"

namespace tapway::testing {

class SoundFixture : public ::testing::Test {
  protected:
    // Declared first, so it is destroyed last, after everything that may still use the directory.
    ScratchDir dir;
    std::vector<std::pair<engine::log::Level, std::string>> logged;
    std::unique_ptr<engine::Engine> engine;
    // Owned by the audio service, so it is valid no longer than the engine.
    RecordingBackend* device = nullptr;
    DataManager* store = nullptr;

    void SetUp() override {
        DataManager::SetDataDirectory(dir.path());
        engine::Resources::SetRoot(engine::Resources::FindDefaultRoot("/proc/self/exe"));
        engine::log::SetEchoToStderr(false);
        engine::log::SetListener(
            [](engine::log::Level level, std::string_view text, void* self) {
                static_cast<SoundFixture*>(self)->logged.emplace_back(level, std::string(text));
            },
            this);
        engine = std::make_unique<engine::Engine>();
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move below, which leaves backend null.
        device = backend.get();
        engine->AddService<engine::AudioService>(std::unique_ptr<engine::AudioBackend>(std::move(backend)));
        store = &engine->CreateObject("DataManager").AddComponent<DataManager>();
        logged.clear();  // the first run's missing save file
    }
    void TearDown() override {
        // The engine goes while the listener is still set, so its last messages reach a living
        // fixture.
        engine.reset();
        engine::log::SetListener(nullptr, nullptr);
        engine::log::SetEchoToStderr(true);
        DataManager::SetDataDirectory({});
    }

    void SetSound(bool on) { store->CurrentGlobalData.SoundValue = on ? 1 : 0; }
    void RunSeconds(double seconds) {
        // Rounds to whole frames at 60 a second: 0.25 gives 15 frames.
        const auto frames = static_cast<long long>(seconds * 60.0 + 0.5);
        for (long long i = 0; i < frames; ++i) engine->Frame();
    }
    int Count(engine::log::Level level) const {
        int n = 0;
        for (const auto& [l, t] : logged) n += l == level;
        return n;
    }
};

}  // namespace tapway::testing
