/*
 * Base for the service tests. SetUp points process-wide settings at this test, then starts an
 * engine; TearDown destroys the engine and puts the settings back, so that tests do not affect one
 * another. A test acts through services, moves time on with Frame or RunSeconds, and checks the
 * result with Lines or FileLines.
 */
#pragma once
// An engine with the facade started, a progress store in a scratch directory, a switchable connection and
// a captured log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/KitRunner.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway::testing {

// Returned by reference so that a test can assign to it; inline makes it one flag for the whole
// program.
inline bool& Online() {
    static bool online = true;
    return online;
}

class ServicesFixture : public ::testing::Test {
  protected:
    std::string dir;
    std::vector<std::pair<engine::log::Level, std::string>> logged;
    std::unique_ptr<engine::Engine> engine;
    OstrelStudiosManager* services = nullptr;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tapway-services-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so dir is copied afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        DataManager::SetDataDirectory(dir);
        Online() = true;
        DataManager::SetReachabilityCheck([] { return Online(); });
        engine::log::SetEchoToStderr(false);
        // The listener is a plain function without captures, so the fixture travels as the self
        // pointer.
        engine::log::SetListener(
            [](engine::log::Level level, std::string_view text, void* self) {
                static_cast<ServicesFixture*>(self)->logged.emplace_back(level, std::string(text));
            },
            this);
        ostrelKit::AnalyticsLog::Shared().Reset();
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        engine = std::make_unique<engine::Engine>();
        services = &engine->CreateObject("OstrelStudiosManager").AddComponent<OstrelStudiosManager>();
        engine->Frame();
        // Drops startup messages, so tests count from an empty log.
        logged.clear();
    }
    void TearDown() override {
        // Goes first, while the listener and directory it may still use are in place.
        engine.reset();
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        ostrelKit::AnalyticsLog::Shared().Reset();
        ostrelKit::AnalyticsLog::Shared().SetRotateBytes(ostrelKit::AnalyticsLog::kDefaultRotateBytes);
        engine::log::SetListener(nullptr, nullptr);
        engine::log::SetEchoToStderr(true);
        DataManager::SetReachabilityCheck(nullptr);
        DataManager::SetDataDirectory({});
        // With an error code, a failed clean-up does not throw.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void RunSeconds(double seconds) {
        // Rounds to whole frames at 60 a second: 0.2 seconds gives 12.
        const auto frames = static_cast<long long>(seconds * 60.0 + 0.5);
        for (long long i = 0; i < frames; ++i) engine->Frame();
    }
    ostrelKit::KitRunner& Kit() { return *ostrelKit::KitRunner::Get(); }
    std::vector<std::string> Lines(engine::log::Level level) const {
        std::vector<std::string> out;
        for (const auto& [l, t] : logged)
            if (l == level) out.push_back(t);
        return out;
    }
    std::vector<std::string> FileLines(const std::string& name = "analytics.jsonl") const {
        std::vector<std::string> out;
        std::ifstream in(std::filesystem::path(dir) / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

}  // namespace tapway::testing
