// Cost of drawing a character portrait in software: all nine at start-up, and one frame of the turning
// preview in the purchase confirmation.
#include <benchmark/benchmark.h>

#include "game/characters/CharacterPortraits.h"

namespace {

void BM_PortraitAtStartup(benchmark::State& state) {
    const auto figure = tapway::looks::CharacterFigure(int(state.range(0)));
    for (auto _ : state) {
        auto pixels = tapway::RenderFigurePortrait(figure, tapway::CharacterPortraitTextures::kSize, 28);
        benchmark::DoNotOptimize(pixels.rgba.data());
    }
}
BENCHMARK(BM_PortraitAtStartup)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_TurningPreviewFrame(benchmark::State& state) {
    const auto figure = tapway::looks::CharacterFigure(8);
    float yaw = 0;
    for (auto _ : state) {
        auto pixels = tapway::RenderFigurePortrait(figure, int(state.range(0)), yaw += 3);
        benchmark::DoNotOptimize(pixels.rgba.data());
    }
}
BENCHMARK(BM_TurningPreviewFrame)->Arg(192)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
