#pragma once
// An engine with the UI and a save store over a fresh data folder, for tests of the menu's character
// views; the folder goes at the end of the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/core/DataManager.h"

namespace tapway::testing {

class MenuFixture : public ::testing::Test {
  protected:
    // Call first in the test's SetUp; `tag` names the data folder.
    void StartEngine(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("tapway-" + tag + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        DataManager::SetDataDirectory(dir);
        engine::log::SetEchoToStderr(false);
        engine = std::make_unique<engine::Engine>();
        engine::ui::InstallUi(*engine);
        store = &engine->CreateObject("DataManager").AddComponent<DataManager>();
    }
    void TearDown() override {
        engine.reset();
        engine::log::SetEchoToStderr(true);
        DataManager::SetDataDirectory({});
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    DataManager* store = nullptr;
};

}  // namespace tapway::testing
