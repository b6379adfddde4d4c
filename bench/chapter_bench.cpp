// Frame costs on a chapter of the real catalogue, autoplayed from its first level: all 24 levels built
// (the current and the next active, as in play) against the same chapter with all but its first 3 levels
// removed. A frame should cost the same in both: what exists but is inactive must cost nothing. Drawn
// frames give the whole process's CPU (the rasterizer's threads included) beside the wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

std::unique_ptr<GameplayWorld> Chapter(int built, const engine::VideoOptions& video = {}) {
    const char* env = std::getenv("TAPWAY_RESOURCES");
    setenv("TAPWAY_RESOURCES", env ? env : TAPWAY_BENCH_RESOURCES, 1);
    auto game = std::make_unique<GameplayWorld>(nullptr, true, video);
    if (!game->videoStarted()) return game;
    game->Load(1, 1, 1, /*autoplay=*/true);
    // The levels past `built` removed: the measured frames stay within the first two levels.
    const auto& levels = game->manager().levels();
    for (size_t i = size_t(built); i < levels.size(); ++i)
        if (levels[i]) game->engine().Destroy(levels[i]->gameObject());
    game->Frames(180);  // past the countdown: the runner runs
    return game;
}

void Counters(benchmark::State& state, GameplayWorld& game) {
    int active = 0;
    for (const auto& level : game.manager().levels())
        if (level && level->gameObject().activeInHierarchy()) ++active;
    state.counters["objects"] = double(game.engine().objectCount());
    state.counters["active_levels"] = active;
}

// Frames drawn by the GL renderer, each finished before the next; false (and skipped) when the video did
// not start.
bool TimeDrawnFrames(benchmark::State& state, GameplayWorld& game) {
    if (!game.videoStarted()) {
        state.SkipWithError(game.videoError().c_str());
        return false;
    }
    auto* renderer = game.engine().GetService<engine::GLRenderer>();
    for (auto _ : state) {
        game.engine().Frame();
        renderer->Finish();
    }
    Counters(state, game);
    state.counters["draws"] = renderer->lastFrameStats().drawCalls;
    return true;
}

// One headless frame (null renderer, the UI builds no draw lists).
void BM_ChapterHeadlessFrame(benchmark::State& state) {
    auto game = Chapter(int(state.range(0)));
    for (auto _ : state) game->engine().Frame();
    Counters(state, *game);
}
BENCHMARK(BM_ChapterHeadlessFrame)->Arg(3)->Arg(24)->Iterations(600)->Unit(benchmark::kMicrosecond);

// One frame drawn by the GL renderer at 540x960 on SDL's offscreen driver (Mesa's software rasterizer).
void BM_ChapterRenderFrame(benchmark::State& state) {
    engine::VideoOptions video;
    video.headless = false;
    video.offscreen = true;
    auto game = Chapter(int(state.range(0)), video);
    TimeDrawnFrames(state, *game);
}
BENCHMARK(BM_ChapterRenderFrame)
    ->Arg(3)
    ->Arg(24)
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// One frame in a window of `width` x `height` (needs a display, e.g. Xvfb), unpaced, without vsync.
void BM_ChapterWindowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    engine::VideoOptions video;
    video.headless = false;
    video.vsync = false;
    video.width = int(state.range(0));
    video.height = int(state.range(1));
    auto game = Chapter(24, video);
    if (game->videoStarted()) game->platform().SetTargetFrameRate(0);
    if (!TimeDrawnFrames(state, *game)) return;
    state.counters["fogged"] = game->engine().GetService<engine::GLRenderer>()->lastFrameStats().fogged;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChapterWindowFrame)
    ->Args({540, 960})
    ->Args({1280, 720})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Finding what to draw: the main camera, the mesh renderers, the particle systems and the root canvases,
// as the renderer and the UI do every frame.
void BM_ChapterFindWhatToDraw(benchmark::State& state) {
    auto game = Chapter(int(state.range(0)));
    engine::Engine& e = game->engine();
    auto* ui = e.GetService<engine::ui::UiService>();
    std::vector<engine::MeshRenderer*> renderers;
    std::vector<engine::ParticleSystem*> systems;
    for (auto _ : state) {
        renderers.clear();
        systems.clear();
        benchmark::DoNotOptimize(engine::Camera::main());
        e.ForEachEnabled<engine::MeshRenderer>([&](engine::MeshRenderer& r) { renderers.push_back(&r); });
        e.ForEachEnabled<engine::ParticleSystem>([&](engine::ParticleSystem& p) { systems.push_back(&p); });
        benchmark::DoNotOptimize(ui->Canvases());
    }
    Counters(state, *game);
    state.counters["renderers"] = double(renderers.size());
}
BENCHMARK(BM_ChapterFindWhatToDraw)->Arg(3)->Arg(24)->Unit(benchmark::kMicrosecond);

// The same answer from a search of every object of the scene, for comparison.
void BM_ChapterSearchWhatToDraw(benchmark::State& state) {
    auto game = Chapter(int(state.range(0)));
    engine::Engine& e = game->engine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.FindObjectsOfType<engine::Camera>());
        benchmark::DoNotOptimize(e.FindObjectsOfType<engine::MeshRenderer>());
        benchmark::DoNotOptimize(e.FindObjectsOfType<engine::ParticleSystem>());
        benchmark::DoNotOptimize(e.FindObjectsOfType<engine::ui::Canvas>());
    }
    Counters(state, *game);
}
BENCHMARK(BM_ChapterSearchWhatToDraw)->Arg(3)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tapway::scenario
