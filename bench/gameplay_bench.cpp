// Gameplay figures: loading a chapter of the real catalogue, autoplay throughput (game seconds simulated per
// wall second) and the peak memory of a headless chapter run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "game/scenes/Autoplayer.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

void UseCatalogue() {
    const char* env = std::getenv("TAPWAY_RESOURCES");
    setenv("TAPWAY_RESOURCES", env ? env : TAPWAY_BENCH_RESOURCES, 1);
}

// The 24 levels of a chapter read from their file, rebuilt as templates and placed with their colliders.
void BM_ChapterLoad(benchmark::State& state) {
    UseCatalogue();
    GameplayWorld game(nullptr);
    game.Load(int(state.range(0)), 10, 1);
    LevelsGameplayManager& catalogue = *LevelsGameplayManager::Instance();
    for (auto _ : state) {
        std::vector<engine::Object*> templates = catalogue.RequestCurrentChapterLevelsPrefab();
        std::vector<engine::Object*> placed;
        engine::Vec3 at{0, 0, 0.65f};
        for (engine::Object* t : templates) {
            engine::Object& level = game.engine().Instantiate(*t, at, engine::math::Identity());
            at = level.GetComponent<LevelHolderScript>()->LevelEndPoint->position() +
                 engine::Vec3(0, 0, 0.65f);
            placed.push_back(&level);
        }
        catalogue.ReleaseChapterTemplates();
        benchmark::DoNotOptimize(placed.data());
        state.PauseTiming();
        if (placed.size() != 24) state.SkipWithError("the chapter has not 24 levels");
        for (engine::Object* o : placed) game.engine().Destroy(*o);
        game.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChapterLoad)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Autoplays a whole chapter; reports game seconds per wall second and the process's peak memory.
void BM_AutoplayChapter(benchmark::State& state) {
    UseCatalogue();
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameplayWorld game(nullptr);
        const double before = engine::Time::time();
        game.Load(int(state.range(0)), int(state.range(1)), 1, /*autoplay=*/true);
        game.RunUntil([&] { return game.engine().quitRequested(); }, 24 * 120);
        const Autoplayer* player = game.engine().FindObjectOfType<Autoplayer>();
        if (!player || player->report().completed.size() != 24)
            state.SkipWithError("autoplay did not finish the chapter");
        gameSeconds += engine::Time::time() - before;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s"] = gameSeconds / double(state.iterations());
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AutoplayChapter)->Args({1, 1})->Args({3, 10})->Iterations(1)->Unit(benchmark::kSecond);

// One headless frame of the gameplay scene while the autoplayer runs through a chapter of the catalogue:
// the game logic, physics and UI input without any drawing.
void BM_GameplayHeadlessFrame(benchmark::State& state) {
    UseCatalogue();
    GameplayWorld game(nullptr);
    game.Load(int(state.range(0)), 1, 1, /*autoplay=*/true, /*chapters=*/10);
    game.Seconds(5);  // past the start screen and into the first run
    for (auto _ : state) {
        game.engine().Frame();
        if (game.engine().quitRequested()) {
            state.SkipWithError("the autoplay ended during the measurement");
            break;
        }
    }
    state.counters["colliders"] = double(game.engine().FindObjectsOfType<engine::Collider>(true).size());
}
BENCHMARK(BM_GameplayHeadlessFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tapway::scenario
