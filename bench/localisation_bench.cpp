// Localisation figures: building one shaped phrase per language, and a language change in the real
// gameplay scene (every selector relabelled, every localised label and picture re-applied).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

void UseResources() {
    const char* env = std::getenv("TAPWAY_RESOURCES");
    setenv("TAPWAY_RESOURCES", env ? env : TAPWAY_BENCH_RESOURCES, 1);
}

// Join, digits and, for Arabic and Farsi, the right-to-left shaping of a phrase with a value.
void BM_BuildLocalText(benchmark::State& state) {
    UseResources();
    GameplayWorld game(nullptr);
    const int language = int(state.range(0));
    const localisation::LocalPhrase* phrase = localisation::Table(language).Find("menu.world_unlock_hint");
    if (!phrase) {
        state.SkipWithError("no phrase");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            localisation::BuildLocalText(language, phrase->words, phrase->insertAt, "2"));
}
BENCHMARK(BM_BuildLocalText)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One tap of the language button as the player sees it, minus the frame that draws the result.
void BM_LanguageChangeInGameplayScene(benchmark::State& state) {
    UseResources();
    GameplayWorld game(nullptr);
    game.Load(1, 1, 1);
    // Every screen shown once, so every label of the scene has subscribed (the worst case).
    for (LanguageChangerText* label : engine::FindObjectsOfType<LanguageChangerText>(true))
        for (engine::Transform* t = &label->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
    game.Frames(2);
    LanguageSubscriptionHolder* holder = LanguageSubscriptionHolder::Instance();
    if (!holder) {
        state.SkipWithError("no broadcaster in the scene");
        return;
    }
    int language = 0;
    for (auto _ : state) {
        language = (language + 1) % 3;
        game.store().CurrentGlobalData.LanguageIndex = language;
        holder->InvokeSelectorsToSync();
    }
    state.counters["subscribers"] = double(holder->allButtonsOnApplySubscribers.size());
}
BENCHMARK(BM_LanguageChangeInGameplayScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tapway::scenario
