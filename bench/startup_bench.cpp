// Start-up and scene-load figures through SDL's offscreen driver (Mesa's software renderer):
//  - start-up to the logo: the services, the start-up scene and the frames until the logo is on screen.
//    Caches of the process (decoded clips, the sprite atlas) make a second start in one process cheaper
//    than a launch, so it runs once per process: run the program several times for a median;
//  - the gameplay scene's background load: the longest frame from the request until the scene has drawn
//    its first frames (what the player sees as a freeze behind the loading screen), and the frames taken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Ui.h"
#include "game/app/GameStartupManager.h"
#include "game/app/LoadingScreen.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/StartupScene.h"

namespace tapway {
namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The services as the game starts them for a window, on SDL's offscreen driver.
bool StartServices(engine::Engine& engine, const std::string& resources, const std::string& data, int width,
                   int height, std::string* error) {
    engine::Resources::SetRoot(resources);
    engine::PlatformOptions platform;
    platform.dataDirectory = data;
    platform.reachability = engine::Reachability::ForceOffline;
    engine.AddService<engine::Platform>(platform);
    engine.AddService<engine::InputService>();
    engine.AddService<engine::PhysicsService>();
    engine::VideoOptions video;
    video.headless = false;
    video.offscreen = true;
    video.width = width;
    video.height = height;
    if (!engine::StartVideo(engine, video, error)) return false;
    engine.AddService<engine::AudioService>(engine::AudioBackendOptions{});
    engine::ui::InstallUi(engine);
    return true;
}

std::string Resources() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const char* env = std::getenv("TAPWAY_RESOURCES");
    return env ? env : TAPWAY_BENCH_RESOURCES;
}

std::string DataFolder() {
    char folder[] = "/tmp/tapway-startup-XXXXXX";
    return mkdtemp(folder);
}

// Engine construction to the end of the first frame that draws the logo.
void BM_StartupToLogo(benchmark::State& state) {
    const std::string resources = Resources(), data = DataFolder();
    engine::log::SetEchoToStderr(false);
    double services = 0, firstFrame = 0, logoFrame = 0, frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine::Engine engine{engine::EngineConfig{}};
        std::string error;
        if (!StartServices(engine, resources, data, int(state.range(0)), int(state.range(1)), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        RegisterGameScenes(engine);
        RegisterStartupScene(engine, kGameplaySceneName);
        engine.scenes().LoadScene(kStartupSceneName);
        const Clock::time_point ready = Clock::now();

        // The logo object is the start-up manager's; once it is active, the next frame draws it.
        engine.Frame();
        const Clock::time_point first = Clock::now();
        int n = 1;
        const auto logoShown = [&] {
            const GameStartupManager* manager = engine.FindObjectOfType<GameStartupManager>();
            return manager && manager->objToDeactivate && manager->objToDeactivate->activeInHierarchy();
        };
        while (!logoShown() && n < 100) engine.Frame(), ++n;
        engine.Frame(), ++n;
        const Clock::time_point logo = Clock::now();
        services += Ms(start, ready);
        firstFrame += Ms(start, first);
        logoFrame += Ms(start, logo);
        frames += n;
    }
    const double runs = double(state.iterations());
    state.counters["services_ms"] = services / runs;
    state.counters["first_frame_ms"] = firstFrame / runs;
    state.counters["logo_frame_ms"] = logoFrame / runs;
    state.counters["frames_to_logo"] = frames / runs;
    engine::log::SetEchoToStderr(true);
}
BENCHMARK(BM_StartupToLogo)->Args({1280, 720})->Iterations(1)->Unit(benchmark::kMillisecond);

// A chapter's gameplay scene loaded in the background from the start-up scene, as after the logo.
void BM_GameplaySceneLoad(benchmark::State& state) {
    const std::string resources = Resources(), data = DataFolder();
    engine::log::SetEchoToStderr(false);
    engine::Engine engine{engine::EngineConfig{}};
    std::string error;
    if (!StartServices(engine, resources, data, 540, 960, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RegisterGameScenes(engine);
    RegisterStartupScene(engine, kGameplaySceneName);
    engine.scenes().LoadScene(kStartupSceneName);
    // Half a second of the logo: the game's own hand-over comes later still.
    for (int i = 0; i < 30; ++i) engine.Frame();
    double longest = 0, total = 0, frames = 0;
    for (auto _ : state) {
        const std::shared_ptr<engine::AsyncOperation> op = engine.scenes().LoadSceneAsync(kGameplaySceneName);
        const Clock::time_point start = Clock::now();
        int after = 0, n = 0;
        double worst = 0;
        // Until the scene has drawn three frames of its own.
        while (after < 3 && n < 1000) {
            const Clock::time_point begin = Clock::now();
            engine.Frame();
            worst = std::max(worst, Ms(begin, Clock::now()));
            ++n;
            if (op->isDone) ++after;
        }
        total += Ms(start, Clock::now());
        if (frames == 0) state.counters["first_load_longest_frame_ms"] = worst;
        longest += worst;
        frames += n;
        state.PauseTiming();
        engine.scenes().LoadScene(kStartupSceneName);
        for (int i = 0; i < 30; ++i) engine.Frame();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["longest_frame_ms"] = longest / runs;
    state.counters["load_ms"] = total / runs;
    state.counters["frames"] = frames / runs;
    engine::log::SetEchoToStderr(true);
}
BENCHMARK(BM_GameplaySceneLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tapway
