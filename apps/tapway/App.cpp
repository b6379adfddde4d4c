#include "apps/tapway/App.h"

#include <cstdio>
#include <filesystem>

#include "apps/tapway/demo/DemoOverlay.h"
#include "apps/tapway/demo/DemoScene.h"
#include "apps/tapway/demo/DemoVisuals.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "game/app/DebugGameCanvas.h"
#include "game/app/StartupScene.h"
#include "game/core/DataManager.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GeneratorScene.h"

namespace tapway {

const char* VersionText() { return "0.1.0"; }

int RunApp(const Options& options, const char* executablePath) {
    using namespace engine;
    EngineConfig config;
    config.simulatedClock = options.headless || options.offscreen || options.fixedDtGiven;
    config.frameTime = options.fixedDt;
    config.seed = options.seed;
    Engine engine(config);

    Resources::SetRoot(options.resources.empty() ? Resources::FindDefaultRoot(executablePath)
                                                 : options.resources);
    if (!std::filesystem::is_directory(Resources::Root()))
        log::Warning("Resource folder '", Resources::Root(), "' not found; use --resources DIR");

    PlatformOptions platformOptions;
    platformOptions.dataDirectory = options.dataDir;
    if (options.online)
        platformOptions.reachability =
            *options.online ? Reachability::ForceOnline : Reachability::ForceOffline;
    platformOptions.hasDisplay = !options.headless && !options.offscreen;
    Platform& platform = engine.AddService<Platform>(platformOptions);
    if (!platform.DataDirectory().empty()) log::OpenFile(platform.DataDirectory() + "/tapway.log");

    InputService& input = engine.AddService<InputService>();
    if (!options.inputScript.empty()) {
        std::string error;
        auto text = files::Read(options.inputScript, &error);
        auto script = text ? ScriptedInput::Parse(*text, &error) : std::nullopt;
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
    video.fullscreen = options.fullscreen;
    video.vsync = options.vsync;
    video.screenshotEvery = options.screenshotEvery;
    video.screenshotDir = options.screenshotDir;
    std::string videoError;
    if (!StartVideo(engine, video, &videoError)) {
        std::fprintf(stderr, "tapway: cannot open a window: %s\n", videoError.c_str());
        return 1;
    }
    AudioBackendOptions audio;
    audio.kind = options.headless ? AudioBackendKind::Silent : AudioBackendKind::OpenAL;
    engine.AddService<AudioService>(audio);
    ui::InstallUi(engine);

    demo::DemoReport demoReport;
    Ref<Autoplayer> autoplayer;
    demo::RegisterDemoScene(engine, demoReport, [](const demo::DemoParts& parts) {
        demo::AddDemoVisuals(*parts.road, *parts.runner, *parts.gate);
        demo::AddDemoOverlay();
    });
#ifdef NDEBUG
    DebugGameCanvas::SetWanted(options.debugPanel);
#else
    DebugGameCanvas::SetWanted(true);
#endif
    RegisterGameScenes(engine);
    RegisterStartupScene(engine, "Gameplay");
    if (options.demo) {
        // The demo alone: the progress store is the one lasting manager it needs.
        engine.CreateObject("DataManager").AddComponent<DataManager>();
        engine.scenes().LoadScene("Demo");
    } else if (options.scene == "generator") {
        engine.CreateObject("DataManager").AddComponent<DataManager>();
        engine.scenes().LoadScene(kGeneratorSceneName);
    } else if (options.autoplay || options.world || options.chapter || options.level) {
        CreateLastingManagers();
        GameplayLaunch launch;
        launch.autoplay = options.autoplay;
        launch.world = options.world;
        launch.chapter = options.chapter;
        launch.level = options.level;
        launch.chapters = options.chapters;
        launch.report = options.report;
        autoplayer = StartGameplay(engine, launch);
    } else {
        engine.scenes().LoadScene(kStartupSceneName);
    }

    const long long frames = engine.Run(options.frames);
    engine.NotifyQuit();

    int status = 0;
    // An autoplay run that did not get through its chapters fails, so scripts can rely on it.
    if (options.autoplay && (!autoplayer || !autoplayer->report().finished)) {
        std::fprintf(stderr, "tapway: autoplay did not finish its chapters\n");
        status = 1;
    }
    if (!options.screenshot.empty()) {
        std::string error;
        if (!engine.GetService<Renderer>()->SaveScreenshot(options.screenshot, &error)) {
            std::fprintf(stderr, "tapway: no screenshot written: %s\n", error.c_str());
            status = 1;
        }
    }

    if (options.headless && options.demo) {
        std::printf("tapway: %lld frames, %.2f s of game time\n", frames, engine.clock().time());
        for (const auto& e : demoReport.events) std::printf("  %s\n", e.c_str());
    }
    log::CloseFile();
    return status;
}

}  // namespace tapway
