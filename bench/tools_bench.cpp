// The road generator's test scene: drawing a road and building its objects, as the NEW ROAD button does.
#include <benchmark/benchmark.h>

#include "game/scenes/GeneratorScene.h"
#include "game/tools/GameManagerDebug.h"
#include "game/tools/LevelPathGenerator.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// Layout only: the generator's decisions for one road of the given length.
void BM_GenerateRoadLayout(benchmark::State& state) {
    LevelPathSettings settings;
    settings.roadLength = int(state.range(0));
    for (auto _ : state) {
        LevelLayout layout = GenerateLevelLayout(settings);
        benchmark::DoNotOptimize(layout.pieces.data());
    }
}
BENCHMARK(BM_GenerateRoadLayout)->Arg(15)->Arg(60);

// A new road in the running scene: layout, level objects with colliders, hand-over, and the old road's
// removal at the frame's end.
void BM_NewRoadInTestScene(benchmark::State& state) {
    GameplayWorld world(RoadBuilder().Straight(4).Finish());
    world.engine().scenes().LoadScene(kGeneratorSceneName);
    world.Frames(2);
    LevelPathGenerator& generator = *GameManagerDebug::Instance()->LevelPathGenerator;
    generator.roadLength = int(state.range(0));
    for (auto _ : state) {
        generator.GenerateLevel();
        world.Frames(1);
    }
}
BENCHMARK(BM_NewRoadInTestScene)->Arg(15)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tapway::scenario
