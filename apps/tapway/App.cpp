#include "apps/tapway/App.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "apps/tapway/DesktopSettings.h"
#include "apps/tapway/Replay.h"
#include "apps/tapway/StartupFailure.h"
#include "apps/tapway/demo/DemoOverlay.h"
#include "apps/tapway/demo/DemoScene.h"
#include "apps/tapway/demo/DemoVisuals.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Host.h"
#include "engine/platform/Platform.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSetup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "game/content/icon/AppIcon.h"
#include "game/core/BuildSettings.h"
#include "game/core/DataFolderLock.h"
#include "game/core/DataManager.h"
#include "game/core/RecordJson.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"
#include "game/debug/DebugGameCanvas.h"
#include "game/localisation/LocalTables.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GeneratorScene.h"
#include "game/scenes/StartupScene.h"

namespace tapway {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int signalNumber) { g_quitSignal = signalNumber; }

// Installed before SDL starts, which then leaves them in place: a terminal's Ctrl-C, a logout and a
// plain kill (and Ctrl-\) all end the run through the quit path that saves, with or without a window.
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
}

const char* SignalName(int signalNumber) {
    switch (signalNumber) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
    }
    return "a signal";
}

// Turns a received quit signal into an ordinary quit request at the start of the next frame.
class QuitOnSignal : public engine::Service {
  public:
    void BeginFrame() override {
        if (g_quitSignal == 0 || quitting_) return;
        quitting_ = true;
        engine::log::Info("Quitting on ", SignalName(g_quitSignal));
        engine::Engine::Get().Quit();
    }

  private:
    bool quitting_ = false;
};

}  // namespace

const char* VersionText() { return settings::Version().data(); }

namespace {
// argv[0] is only a name when the game is started from PATH (as a desktop entry does): ask the system.
std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}
}  // namespace

namespace {

// A replay runs headless on a copy of its starting record in a folder of its own, so the player's save is
// never touched. The folder goes when the run ends.
struct ReplaySetup {
    Options options;
    std::string tempDir;
    std::vector<std::string> trace;  // the recorded run's, compared with the replayed one
    bool hasTrace = false;
    ~ReplaySetup() {
        std::error_code ec;
        if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ec);
    }
};

constexpr std::string_view kReplayFolderPrefix = "tapway-replay-";

// A replay's folder left by a killed replay: its game's lock on it is gone (or it never took one and the
// folder is an hour old). Only this user's folders, never through a symlink.
void RemoveStaleReplayFolders(const std::filesystem::path& temporary) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(temporary, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kReplayFolderPrefix, 0) != 0) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const std::string lock = (entry.path() / DataFolderLock::kFileName).string();
        const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        bool stale = false;
        if (fd >= 0) {
            stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
        } else {
            stale = errno == ENOENT && std::time(nullptr) - info.st_mtime > 3600;
        }
        if (stale) fs::remove_all(entry.path(), ec);
    }
}

// Nothing when the replay cannot be played; the message is printed.
bool PrepareReplay(const Options& given, ReplaySetup& setup) {
    std::string error;
    engine::files::ReadResult file = engine::files::ReadUserFile(given.replay, kMaxReplayBytes);
    error = file.error;
    const auto replay = file ? ParseReplay(file.data, &error) : std::nullopt;
    if (!replay) {
        std::fprintf(stderr, "tapway: cannot replay '%s': %s\n", given.replay.c_str(), error.c_str());
        return false;
    }
    const ReplayHeader& h = replay->header;
    GlobalData record;
    try {
        const auto notes = ReadRecordJson(h.record, record);
        for (const auto& note : notes) engine::log::Warning("Replay record: ", note);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tapway: cannot replay '%s': its starting record: %s\n", given.replay.c_str(),
                     e.what());
        return false;
    }

    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (ec) {
        std::fprintf(stderr, "tapway: no temporary folder for the replay's save: %s\n", ec.message().c_str());
        return false;
    }
    RemoveStaleReplayFolders(temporary);
    std::string pattern = (temporary / (std::string(kReplayFolderPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "tapway: cannot make a folder for the replay's save in %s: %s\n",
                     temporary.c_str(), std::strerror(errno));
        return false;
    }
    setup.tempDir = pattern;
    if (auto saveError =
            save_game::Save(setup.tempDir + "/" + std::string(save_file::kSavegameFileName), record)) {
        std::fprintf(stderr, "tapway: cannot write the replay's starting save: %s\n", saveError->c_str());
        return false;
    }
    const std::string scriptPath = setup.tempDir + "/events.txt";
    if (const auto failure = engine::files::WriteUserFileAtomically(scriptPath, replay->events)) {
        std::fprintf(stderr, "tapway: cannot stage the replay's input: %s\n", failure->c_str());
        return false;
    }
    setup.trace = replay->trace;
    setup.hasTrace = replay->hasTrace;
    Options& o = setup.options;
    o = given;
    o.replay.clear();
    if (!o.offscreen) o.headless = true;
    o.fixedDt = h.fixedDt;
    o.fixedDtGiven = true;
    o.seed = h.seed;
    o.world = h.world;
    o.chapter = h.chapter;
    o.level = h.level;
    o.chapters = h.chapters;
    o.frames = h.frames;
    o.dataDir = setup.tempDir;
    o.inputScript = scriptPath;
    o.online = h.online;
    return true;
}

}  // namespace

namespace {

// Everything a run holds, on the heap: where the host calls the frames (a browser), the run outlives
// the call that started it.
struct AppRun {
    ReplaySetup replay;
    std::string replayFile;
    bool replaying = false;
    bool recording = false;
    Options options;
    // Held until the run ends (it outlives the engine): one game at a time writes a folder's save, log
    // and analytics.
    DataFolderLock folderLock;
    std::unique_ptr<engine::Engine> engine;
    ReplayRecorder recorder;
    ReplayHeader recordHeader;
    demo::DemoReport demoReport;
    engine::Ref<Autoplayer> autoplayer;
};

// Sets the run up; an exit status when it cannot start, nothing when its frames can run.
std::optional<int> StartApp(AppRun& run, const Options& given, const char* executablePath) {
    using namespace engine;
    ReplaySetup& replay = run.replay;
    const bool replaying = run.replaying = !given.replay.empty();
    run.replayFile = given.replay;
    if (replaying && !PrepareReplay(given, replay)) return 1;
    run.options = replaying ? replay.options : given;
    const Options& options = run.options;
    const bool recording = run.recording = !options.record.empty();
    InstallQuitSignals();
    DataFolderLock& folderLock = run.folderLock;
    EngineConfig config;
    // A recording runs on a fixed frame time too, so that its replay is the same run.
    config.simulatedClock = options.headless || options.offscreen || options.fixedDtGiven || recording;
    config.frameTime = options.fixedDt;
    config.seed = options.seed;
    run.engine = std::make_unique<Engine>(config);
    Engine& engine = *run.engine;

    Resources::SetRoot(options.resources.empty() ? Resources::FindDefaultRoot(ExecutablePath(executablePath))
                                                 : options.resources);
    if (!std::filesystem::is_directory(Resources::Root()))
        log::Warning("Resource folder '", Resources::Root(), "' not found; use --resources DIR");

    PlatformOptions platformOptions;
    platformOptions.dataDirectory = options.dataDir;
    // A recording's offers depend on reachability: it is fixed for the run and kept in the replay.
    if (recording && !options.online)
        platformOptions.reachability = Reachability::ForceOffline;
    else if (options.online)
        platformOptions.reachability =
            *options.online ? Reachability::ForceOnline : Reachability::ForceOffline;
    platformOptions.hasDisplay = !options.headless && !options.offscreen;
    Platform& platform = engine.AddService<Platform>(platformOptions);
    const StartupFailure startupFailure = StartupFailure::ForThisProcess(platformOptions.hasDisplay);
    engine.AddService<QuitOnSignal>();
    if (!platform.DataDirectory().empty()) {
        std::string lockMessage;
        switch (folderLock.Acquire(platform.DataDirectory(), lockMessage)) {
            case DataFolderLock::Result::Locked:
                break;
            case DataFolderLock::Result::HeldByAnother:
                startupFailure.Report(
                    lockMessage + "; close it first, or give this one its own folder with --data-dir DIR");
                return 1;
            case DataFolderLock::Result::Failed:
                // Playing unlocked would let a second game save over this one's progress.
                std::fprintf(stderr,
                             "tapway: the data folder cannot be locked: %s; give the game another "
                             "folder with --data-dir DIR\n",
                             lockMessage.c_str());
                return 1;
        }
        std::string logError;
        if (!log::OpenFile(platform.DataDirectory() + "/tapway.log", &logError))
            log::Warning("No log file: ", logError);
    }

    InputService& input = engine.AddService<InputService>();
    ReplayRecorder& recorder = run.recorder;
    ReplayHeader& recordHeader = run.recordHeader;
    if (recording) {
        recordHeader.gameVersion = std::string(settings::Version());
        recordHeader.fixedDt = options.fixedDt;
        recordHeader.seed = options.seed;
        // No level given: the run starts at the main menu, written as world, chapter and level 0.
        const bool fromMenu = !(options.world || options.chapter || options.level);
        recordHeader.world = fromMenu ? 0 : std::max(options.world, 1);
        recordHeader.chapter = fromMenu ? 0 : std::max(options.chapter, 1);
        recordHeader.level = fromMenu ? 0 : std::max(options.level, 1);
        recordHeader.chapters = options.chapters;
        recordHeader.autoplay = options.autoplay;
        recordHeader.online = options.online.value_or(false);
    }
    if (!options.inputScript.empty()) {
        std::string error;
        auto script = ScriptedInput::Load(options.inputScript, &error);
        if (!script) {
            std::fprintf(stderr, "tapway: %s\n", error.c_str());
            return 2;
        }
        script->Attach(input);
    }
    engine.AddService<PhysicsService>();

    VideoOptions video;
    video.headless = options.headless;
    video.offscreen = options.offscreen;
    video.width = options.windowWidth;
    video.height = options.windowHeight;
    // A window left in full screen opens in full screen again; --fullscreen asks for it this once.
    const std::string settingsPath = platform.DataDirectory().empty()
                                         ? std::string()
                                         : platform.DataDirectory() + "/" + kDesktopSettingsFileName;
    DesktopSettings desktop;
    if (platformOptions.hasDisplay && !settingsPath.empty()) {
        std::vector<std::string> notes;
        desktop = LoadDesktopSettings(settingsPath, &notes);
        for (const std::string& note : notes) log::Warning("Settings: ", note);
    }
    video.fullscreen = options.fullscreen || desktop.fullscreen;
    video.vsync = options.vsync;
    video.msaaSamples = options.msaaSamples;
    // A window's frames are gone once shown: the one asked for at the end is drawn where it stays.
    video.keepLastFrame = !options.screenshot.empty();
    video.screenshotEvery = options.screenshotEvery;
    video.screenshotDir = options.screenshotDir;
    video.appId = std::string(settings::AppId());
    if (!options.headless) {
        video.iconSize = 64;
        video.iconRgba = PaintAppIcon(video.iconSize);
    }
    std::string videoError;
    if (!StartVideo(engine, video, &videoError)) {
        startupFailure.Report("cannot open a window: " + videoError);
        return 1;
    }
    if (auto* window = dynamic_cast<GLRenderer*>(engine.GetService<Renderer>());
        window && !settingsPath.empty())
        window->SetFullscreenListener([settingsPath](bool fullscreen) {
            if (auto error = SaveDesktopSettings(settingsPath, {fullscreen}))
                log::Warning("Settings not kept: ", *error);
        });
    AudioBackendOptions audio;
    audio.kind = options.headless ? AudioBackendKind::Silent : AudioBackendKind::OpenAL;
    engine.AddService<AudioService>(audio);
    ui::InstallUi(engine);

    demo::DemoReport& demoReport = run.demoReport;
    Ref<Autoplayer>& autoplayer = run.autoplayer;
    demo::RegisterDemoScene(engine, demoReport, [](const demo::DemoParts& parts) {
        demo::AddDemoVisuals(*parts.road, *parts.runner, *parts.gate);
        demo::AddDemoOverlay();
    });
    if (options.language >= 0) localisation::SetLanguageForRun(options.language);
#ifdef NDEBUG
    DebugGameCanvas::SetWanted(options.debugPanel);
#else
    DebugGameCanvas::SetWanted(true);
#endif
    RegisterGameScenes(engine);
    RegisterStartupScene(engine, "MainMenu");
    if (options.demo) {
        // The demo alone: the progress store is the one lasting manager it needs.
        engine.CreateObject("DataManager").AddComponent<DataManager>();
        engine.scenes().LoadScene("Demo");
    } else if (options.scene == "generator") {
        engine.CreateObject("DataManager").AddComponent<DataManager>();
        engine.scenes().LoadScene(kGeneratorSceneName);
    } else if (options.world || options.chapter || options.level || options.autoplay || recording ||
               replaying) {
        // Straight into the level given; without one, from the menu, pressing the world and the level a
        // player would (or as the recorded input does).
        const bool fromMenu = !(options.world || options.chapter || options.level);
        CreateLastingManagers();
        if (recording && DataManager::Instance()) {
            recordHeader.record = WriteRecordJson(DataManager::Instance()->CurrentGlobalData);
            recorder.Attach(input);
        }
        GameplayLaunch launch;
        // A recording or a replay keeps the autoplayer's summary of the run even when the input does the
        // playing.
        launch.observeOnly = !options.autoplay && (replaying || recording);
        launch.autoplay = options.autoplay || launch.observeOnly;
        launch.world = options.world;
        launch.chapter = options.chapter;
        launch.level = options.level;
        launch.chapters = options.chapters;
        launch.report = options.report;
        launch.runs = options.runs;
        launch.timing = options.timing;
        launch.timingBiasMs = options.timingBiasMs;
        launch.timingJitterMs = options.timingJitterMs;
        launch.timingSeed = options.seed;
        autoplayer = fromMenu ? StartMainMenu(engine, launch) : StartGameplay(engine, launch);
    } else {
        if (options.adviseTaps) AddTapAdvisor(engine);
        engine.scenes().LoadScene(kStartupSceneName);
        // Built now, not at the end of an empty first frame: that frame would only show black.
        engine.scenes().EndFrame();
    }

    return std::nullopt;
}

// After the last frame: the quit notification, the replay, the report's verdict and the screenshot.
int FinishApp(AppRun& run, long long frames) {
    using namespace engine;
    Engine& engine = *run.engine;
    const Options& options = run.options;
    const bool recording = run.recording;
    ReplayHeader& recordHeader = run.recordHeader;
    const Ref<Autoplayer>& autoplayer = run.autoplayer;
    engine.NotifyQuit();

    int status = 0;
    if (recording) {
        recordHeader.frames = frames;
        std::string error;
        if (recordHeader.record.empty()) {
            std::fprintf(stderr, "tapway: nothing recorded (no progress store)\n");
            status = 1;
        } else if (const auto failure = files::WriteUserFileAtomically(
                       options.record,
                       WriteReplay(recordHeader, run.recorder.lines(),
                                   autoplayer ? autoplayer->trace() : std::vector<std::string>{}))) {
            error = *failure;
            std::fprintf(stderr, "tapway: replay not written: %s\n", error.c_str());
            status = 1;
        }
    }
    // A replay that does not do what its recording did fails, naming the first frame where it parts.
    if (run.replaying && run.replay.hasTrace && autoplayer) {
        if (const auto parted = CompareTraces(run.replay.trace, autoplayer->trace(), frames)) {
            std::fprintf(stderr, "tapway: replay '%s': %s\n", run.replayFile.c_str(), parted->c_str());
            status = 1;
        }
    }
    // An autoplay run that did not get through its chapters fails, so scripts can rely on it.
    if (options.autoplay && (!autoplayer || !autoplayer->report().finished)) {
        std::fprintf(stderr, "tapway: autoplay did not finish its chapters\n");
        status = 1;
    }
    if (autoplayer && autoplayer->reportFailed()) status = 1;
    if (!options.screenshot.empty()) {
        std::string error;
        if (!engine.GetService<Renderer>()->SaveScreenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "tapway: no screenshot written: %s\n", error.c_str());
            status = 1;
        }
    }

    if (options.headless && options.demo) {
        std::printf("tapway: %lld frames, %.2f s of game time\n", frames, engine.clock().time());
        for (const auto& e : run.demoReport.events) std::printf("  %s\n", e.c_str());
    }
    log::CloseFile();
    return status;
}

}  // namespace

int RunApp(const Options& given, const char* executablePath) {
    auto run = std::make_unique<AppRun>();
    if (const auto status = StartApp(*run, given, executablePath)) return *status;
    auto status = std::make_shared<int>(0);
    AppRun* running = run.release();
    engine::host::RunFrames(*running->engine, running->options.frames, [running, status](long long frames) {
        *status = FinishApp(*running, frames);
        delete running;
    });
    return *status;
}

}  // namespace tapway
