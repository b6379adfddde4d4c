// The game run headless from resources held in memory, with the resource folder out of reach: the
// start-up scene, the hand-over to gameplay and autoplayed levels must all read what they need through
// the file layer, so a phone's package (or any other backend) serves the whole game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/localisation/LocalText.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/StartupScene.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

namespace fs = std::filesystem;

struct LogLines {
    std::vector<std::string> errors;  // a resource that cannot be read is logged as an error
    static void Collect(engine::log::Level level, std::string_view text, void* user) {
        // The run's own outcome lines go to the error level too; they are no fault.
        if (level == engine::log::Level::Error && text != "LEVEL COMPLETE !" && text != "GAME OVER !")
            static_cast<LogLines*>(user)->errors.emplace_back(text);
    }
};

// Moves the process away from every folder a stray direct open could find resources in.
class ResourceFolderOutOfReach {
  public:
    ResourceFolderOutOfReach() : previous_(fs::current_path()) {
        fs::current_path(empty_.path());
        if (const char* env = std::getenv("TAPWAY_RESOURCES")) folder_ = env;
        ::setenv("TAPWAY_RESOURCES", (fs::path(empty_.path()) / "no-resources").c_str(), 1);
    }
    ~ResourceFolderOutOfReach() {
        std::error_code ec;
        fs::current_path(previous_, ec);
        if (!folder_.empty()) ::setenv("TAPWAY_RESOURCES", folder_.c_str(), 1);
        engine::Resources::SetRoot({});
    }
    const std::string& folder() const { return folder_; }

  private:
    TempDataDir empty_;
    fs::path previous_;
    std::string folder_;
};

// Runs the start-up scene into gameplay and three autoplayed levels with `backend` as the resources.
void RunTheGame(std::unique_ptr<engine::files::ResourceBackend> backend, LogLines& log) {
    engine::log::SetEchoToStderr(false);
    engine::log::SetListener(&LogLines::Collect, &log);
    struct Restore {
        ~Restore() {
            engine::log::SetListener(nullptr, nullptr);
            engine::log::SetEchoToStderr(true);
        }
    } restore;
    TempDataDir data;
    engine::Engine engine(engine::EngineConfig{});
    engine::Resources::SetBackend(std::move(backend));
    DataManager::SetDataDirectory(data.path());
    engine::PlatformOptions options;
    options.dataDirectory = data.path();
    options.reachability = engine::Reachability::ForceOffline;
    engine.AddService<engine::Platform>(options);
    engine.AddService<engine::InputService>();
    engine.AddService<engine::PhysicsService>();
    std::string videoError;
    ASSERT_TRUE(engine::StartVideo(engine, engine::VideoOptions{}, &videoError)) << videoError;
    engine::AudioBackendOptions audio;
    audio.kind = engine::AudioBackendKind::Silent;
    engine.AddService<engine::AudioService>(audio);
    engine::ui::InstallUi(engine);
    RegisterGameScenes(engine);
    RegisterStartupScene(engine, kGameplaySceneName);

    // The logo, its hand-over and the loading screen, as a player sees them.
    engine.scenes().LoadScene(kStartupSceneName);
    const auto inGameplay = [&] {
        return engine.scenes().ActiveSceneName() == kGameplaySceneName && GameManager::Instance() &&
               GameManager::Instance()->levels().size() == 24;
    };
    for (int frame = 0; frame < 60 * 20 && !inGameplay(); ++frame) engine.Frame();
    ASSERT_TRUE(inGameplay()) << "still in " << engine.scenes().ActiveSceneName();

    // Then three levels played by the autoplayer, which reloads the chapter from the package.
    GameplayLaunch launch;
    launch.autoplay = true;
    launch.world = 1, launch.chapter = 1, launch.level = 1;
    const engine::Ref<Autoplayer> player(StartGameplay(engine, launch));
    ASSERT_TRUE(player);
    for (int frame = 0; frame < 60 * 240 && player && player->report().completed.size() < 3; ++frame)
        engine.Frame();
    ASSERT_TRUE(player);
    EXPECT_GE(player->report().completed.size(), 3u);
    EXPECT_TRUE(player->report().failed.empty());

    // The texts of every screen: their table and the fonts they are drawn with.
    EXPECT_EQ(Tr("common.back"), "BACK");
    EXPECT_NE(engine.GetService<engine::ui::UiService>()->Fonts(), nullptr);
    engine.NotifyQuit();
}

TEST(PackagedResources, TheGameRunsFromMemoryWithNoResourceFolder) {
    ResourceFolderOutOfReach away;
    ASSERT_FALSE(away.folder().empty()) << "TAPWAY_RESOURCES names the built resources";
    auto memory = std::make_unique<engine::files::MemoryBackend>();
    std::string error;
    ASSERT_TRUE(memory->AddDirectory(away.folder(), &error)) << error;
    engine::files::MemoryBackend& resources = *memory;
    LogLines log;
    ASSERT_NO_FATAL_FAILURE(RunTheGame(std::move(memory), log));

    for (const std::string& line : log.errors) ADD_FAILURE() << "logged: " << line;
    const auto& opened = resources.opened();
    for (const char* path :
         {"texts/en.json", "Levels/World_01/Chapter_01.json", "sounds/click.wav", "sounds/turn.ogg",
          "sounds/music_gameplay_1.ogg", "fonts/DejaVuSans.ttf", "fonts/NotoSansArabic-Regular.ttf"})
        EXPECT_NE(std::find(opened.begin(), opened.end(), path), opened.end()) << path << " never read";
    // Everything asked for was there: nothing was looked for under a path of its own making.
    for (const std::string& path : opened) EXPECT_TRUE(resources.IsFile(path)) << path;
}

// A phone reads its packaged assets through SDL_RWops; here the package is the built resource folder.
TEST(PackagedResources, TheGameRunsThroughSdlRwops) {
    ResourceFolderOutOfReach away;
    ASSERT_FALSE(away.folder().empty()) << "TAPWAY_RESOURCES names the built resources";
    LogLines log;
    ASSERT_NO_FATAL_FAILURE(RunTheGame(engine::files::PackageBackend(away.folder()), log));
    for (const std::string& line : log.errors) ADD_FAILURE() << "logged: " << line;
}

}  // namespace
}  // namespace tapway::scenario
