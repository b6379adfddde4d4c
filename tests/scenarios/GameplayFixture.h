#pragma once
// A headless gameplay scene on hand-built chapters, for scenario tests, tap-window measurements and
// benchmarks.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Ui.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/LevelsGameplayManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/levels/LevelLayout.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/scenes/GameScenes.h"

namespace tapway::scenario {

// A sanitizer build plays the whole catalogue some twenty times slower: there, chapter tests play a sample
// unless TAPWAY_ALL_CHAPTERS=1 asks for all of them.
inline bool PlaysOnlySampledChapters() {
#if defined(__SANITIZE_ADDRESS__)
    const char* all = std::getenv("TAPWAY_ALL_CHAPTERS");
    return !(all && std::string(all) == "1");
#else
    return false;
#endif
}
inline constexpr const char* kSampledChaptersOnly =
    "sanitizer build: run with TAPWAY_ALL_CHAPTERS=1, or in the Release build";

// Lays a road as the path generator does: pieces every 1.25 along the heading, a waypoint 0.5 and a jewel
// 0.8 above the road at each move, a gap's Jump waypoint one unit before the gap.
class RoadBuilder {
  public:
    explicit RoadBuilder(float speed = 2.3f, int style = 0) {
        layout_.playerSpeedInThisLevel = speed;
        layout_.style = style;
        layout_.pieces.push_back({LevelPiece::Kind::Start, {0, 0, -0.6f}, 0});
    }
    RoadBuilder& Straight(int n) {
        for (int i = 0; i < n; ++i) Advance(LevelPiece::Kind::Plain);
        return *this;
    }
    RoadBuilder& Narrow() {
        Step();
        layout_.pieces.push_back({LevelPiece::Kind::Narrow, Cursor(), sideways_ == 0 ? 90.0f : 0.0f});
        return *this;
    }
    RoadBuilder& Gap() {
        Step();
        const engine::Vec3 back =
            sideways_ == 0 ? engine::Vec3(0, 0, -1) : engine::Vec3(-float(sideways_), 0, 0);
        Waypoint(ArrowDir::Jump, back);
        return *this;
    }
    // A sideways run of `length` pieces (+1 right, -1 left), then back to +z.
    RoadBuilder& Side(int sign, int length) {
        Waypoint(sign > 0 ? ArrowDir::Right : ArrowDir::Left, {0, 0, 0});
        sideways_ = sign;
        for (int i = 0; i < length; ++i) Advance(LevelPiece::Kind::Plain);
        Waypoint(ArrowDir::Forward, {0, 0, 0});
        sideways_ = 0;
        return *this;
    }
    RoadBuilder& SideWith(int sign, const std::function<void(RoadBuilder&)>& run) {
        Waypoint(sign > 0 ? ArrowDir::Right : ArrowDir::Left, {0, 0, 0});
        sideways_ = sign;
        run(*this);
        Waypoint(ArrowDir::Forward, {0, 0, 0});
        sideways_ = 0;
        return *this;
    }
    RoadBuilder& ExtraJewel(const engine::Vec3& offset) {
        layout_.jewels.push_back(Cursor() + offset + engine::Vec3(0, 0.8f, 0));
        return *this;
    }
    LevelLayout Finish() {
        LevelLayout out = layout_;
        out.finish = {x_, 0, z_ + 1.6f};
        return out;
    }

  private:
    engine::Vec3 Cursor() const { return {x_, 0, z_}; }
    void Step() {
        if (sideways_ == 0)
            z_ += road::kPieceSpacing;
        else
            x_ += float(sideways_) * road::kPieceSpacing;
    }
    void Advance(LevelPiece::Kind kind) {
        Step();
        layout_.pieces.push_back({kind, Cursor(), 0});
    }
    void Waypoint(ArrowDir d, const engine::Vec3& offset) {
        const engine::Vec3 p = Cursor() + offset + engine::Vec3(0, 0.5f, 0);
        const float yaw = d == ArrowDir::Right ? 90.0f : d == ArrowDir::Left ? -90.0f : 0.0f;
        layout_.waypoints.push_back({d, p, yaw});
        layout_.jewels.push_back(Cursor() + offset + engine::Vec3(0, 0.8f, 0));
    }
    LevelLayout layout_;
    float x_ = 0, z_ = 0;
    int sideways_ = 0;
};

// A chapter of 24 copies of one level.
inline ChapterCatalogue ChapterOf(const LevelLayout& level) {
    ChapterCatalogue c;
    for (int i = 0; i < 24; ++i) {
        c.levels.push_back(level);
        c.levels.back().name = "Level_" + std::to_string(i + 1);
    }
    return c;
}

class TempDataDir {
  public:
    TempDataDir() {
        char pattern[] = "/tmp/tapway-gameplay-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class GameplayWorld {
  public:
    using Source = std::function<std::optional<ChapterCatalogue>(const std::string&, std::string*)>;

    // With no source, chapters come from the game's resources ($TAPWAY_RESOURCES).
    // `video` starts a real renderer instead of the null one (benchmarks); `videoStarted()` tells.
    explicit GameplayWorld(Source source, bool quiet = true, const engine::VideoOptions& video = {})
        : engine_(engine::EngineConfig{}) {
        if (const char* resources = std::getenv("TAPWAY_RESOURCES")) engine::Resources::SetRoot(resources);
        if (quiet) engine::log::SetEchoToStderr(false);
        DataManager::SetDataDirectory(dir_.path());
        engine::PlatformOptions options;
        options.dataDirectory = dir_.path();
        options.reachability = engine::Reachability::ForceOffline;
        platform_ = &engine_.AddService<engine::Platform>(options);
        input_ = &engine_.AddService<engine::InputService>();
        engine_.AddService<engine::PhysicsService>();
        // Like a headless run of the game: the null renderer, so the UI builds no draw lists.
        videoStarted_ = engine::StartVideo(engine_, video, &videoError_);
        engine::ui::InstallUi(engine_);
        LevelsGameplayManager::SetCatalogueSource(std::move(source));
        store_ = &engine_.CreateObject("DataManager").AddComponent<DataManager>();
        // A returning player, who has played the tutorial and owns the first character; the tutorial's and
        // the first character's own tests start from a record that has neither.
        store_->CurrentGlobalData.PlayedTutorial = 1;
        if (!store_->CurrentGlobalData.CharatersLockState.empty())
            store_->CurrentGlobalData.CharatersLockState[0] = 1;
        RegisterGameScenes(engine_);
    }
    explicit GameplayWorld(const LevelLayout& level)
        : GameplayWorld(
              [c = ChapterOf(level)](const std::string&, std::string*) { return std::optional(c); }) {}
    ~GameplayWorld() {
        LevelsGameplayManager::SetCatalogueSource(nullptr);
        engine::log::SetEchoToStderr(true);
    }

    // Loads the scene at a 1-based position and runs until its first frame has been played.
    void Load(int world, int chapter, int level, bool autoplay = false, int chapters = 1) {
        GameplayLaunch launch;
        launch.world = world, launch.chapter = chapter, launch.level = level;
        launch.autoplay = autoplay;
        launch.chapters = chapters;
        StartGameplay(engine_, launch);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.Frame();
    }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
    // Runs until `done` holds or `maxSeconds` of frames have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const int frames = int(maxSeconds * 60.0);
        for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
            if (done()) return true;
            engine_.Frame();
        }
        return done();
    }
    // Starts the first run as the start screen does and waits until the character runs.
    void StartRun() {
        manager().OnGameStart(true, false);
        RunUntil([&] { return !player().NoPlayerFunctionality; }, 5);
    }
    // Waits until the tap control is installed.
    void WaitForControl() { Seconds(1.2); }

    engine::Engine& engine() { return engine_; }
    bool videoStarted() const { return videoStarted_; }
    const std::string& videoError() const { return videoError_; }
    DataManager& store() { return *store_; }
    engine::Platform& platform() { return *platform_; }
    engine::InputService& input() { return *input_; }
    GameManager& manager() { return *GameManager::Instance(); }
    PlayerController& player() { return *PlayerController::Instance(); }
    engine::Vec3 position() { return player().transform().position(); }

  private:
    TempDataDir dir_;
    engine::Engine engine_;
    engine::Platform* platform_ = nullptr;
    engine::InputService* input_ = nullptr;
    DataManager* store_ = nullptr;
    bool videoStarted_ = false;
    std::string videoError_;
};

}  // namespace tapway::scenario
