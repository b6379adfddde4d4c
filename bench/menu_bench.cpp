// Main-menu figures: the frame that builds the "MainMenu" scene (its 240 level buttons included),
// refilling the level select for a world (it must fit in a frame) and one headless frame of the menu.
#include <benchmark/benchmark.h>

#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

void BM_MenuSceneBuild(benchmark::State& state) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    // The load is applied within the frame: that frame builds the new menu (and clears the old one).
    for (auto _ : state) {
        world.engine().scenes().LoadScene(kMainMenuSceneName);
        world.Frames(1);
    }
    if (!MainMenuManager::Instance()) state.SkipWithError("no menu was built");
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

// Refills the level select for one world after another; `timeFrame` counts the frame each refill happens
// in too (the jump to the highest unlocked tab at the frame's end, whatever the changed texts cost).
void RefillLevelSelect(benchmark::State& state, bool timeFrame) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.UnlockLevels(0, 130);
    world.UnlockLevels(1, 40);
    world.LoadMenu();
    MainMenuManager& menu = world.menu();
    SelectLevelPageScript& levels = world.levels();
    int w = 0;
    for (auto _ : state) {
        menu.SelectedGameplayWorld = w;
        w = (w + 1) % 3;
        levels.RefreshInfoAndData();
        if (!timeFrame) state.PauseTiming();
        world.Frames(1);
        if (!timeFrame) state.ResumeTiming();
    }
}

void BM_LevelSelectRefill(benchmark::State& state) { RefillLevelSelect(state, false); }
BENCHMARK(BM_LevelSelectRefill)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectRefillAndFrame(benchmark::State& state) { RefillLevelSelect(state, true); }
BENCHMARK(BM_LevelSelectRefillAndFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrame(benchmark::State& state) {
    MenuWorld world;
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.LoadMenu();
    world.OpenWorld(0);
    for (auto _ : state) world.Frames(1);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tapway::scenario
