/*
 * Registers the scene builders by name and opens the game in play or in the menu, turning launch
 * options into an autoplayer where one is wanted. Registration has to come before either start,
 * since scenes are loaded by those names. The autoplayer is created before the load and outlives
 * it, because it marks its object to survive scene changes.
 */
#include "game/scenes/GameScenes.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/menu/MainMenuManager.h"
#include "game/scenes/Autoplayer.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/GeneratorScene.h"
#include "game/scenes/MainMenuScene.h"

namespace tapway {
namespace {

Autoplayer& AddAutoplayer(engine::Engine& engine, const GameplayLaunch& launch) {
    Autoplayer& autoplayer = engine.CreateObject("Autoplayer").AddComponent<Autoplayer>();
    // Zero or a negative number of chapters becomes 1.
    autoplayer.chaptersToPlay = std::max(1, launch.chapters);
    autoplayer.reportPath = launch.report;
    autoplayer.observeOnly = launch.observeOnly;
    autoplayer.runsToPlay = launch.runs;
    if (launch.timing)
        autoplayer.SetTiming({true, launch.timingBiasMs, launch.timingJitterMs, launch.timingSeed});
    return autoplayer;
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.scenes().Register(kGameplaySceneName, BuildGameplayScene);
    engine.scenes().Register(kMainMenuSceneName, BuildMainMenuScene);
    engine.scenes().Register(kGeneratorSceneName, BuildGeneratorScene);
}

Autoplayer* StartGameplay(engine::Engine& engine, const GameplayLaunch& launch) {
    DataManager* data = DataManager::Instance();
    // With all three at 0 the stored position is left untouched. Otherwise a part left at 0 keeps
    // its stored value, and a world of 3 becomes index 2, clamped to the last one.
    if (data && (launch.world > 0 || launch.chapter > 0 || launch.level > 0)) {
        const int w = std::clamp(launch.world > 0 ? launch.world - 1 : data->CurrentGameplayWorld, 0,
                                 data->MaxWorlds - 1);
        const int c = std::clamp(launch.chapter > 0 ? launch.chapter - 1 : data->CurrentGameplayChapter, 0,
                                 data->MaxChapters - 1);
        const int l = std::clamp(launch.level > 0 ? launch.level - 1 : data->CurrentGameplayLevelLocalIndex,
                                 0, data->MaxLevels - 1);
        data->CurrentGameplayWorld = w;
        data->CurrentGameplayChapter = c;
        data->CurrentGameplayLevelLocalIndex = l;
        // Kept in step with the chapter and local index: chapter index 2 and level index 4, with
        // 25 levels a chapter, give 54.
        data->CurrentGameplayLevelIndex = c * data->MaxLevels + l;
    }
    Autoplayer* autoplayer = launch.autoplay ? &AddAutoplayer(engine, launch) : nullptr;
    engine.scenes().LoadScene(kGameplaySceneName);
    return autoplayer;
}

Autoplayer* AddTapAdvisor(engine::Engine& engine) {
    // Default options leave the report path empty, so the advisor writes no file.
    GameplayLaunch launch;
    Autoplayer& advisor = AddAutoplayer(engine, launch);
    advisor.adviseOnly = true;
    // The advice comes at the first moment a jump is taken, so that a tap made after it is in time.
    advisor.jumpTiming = Autoplayer::JumpTiming::Earliest;
    // High enough that repeated losses do not end the advice in practice.
    advisor.maxFailuresPerLevel = 1 << 30;
    return &advisor;
}

// Does not read the launch's world, chapter or level; the stored position stands.
Autoplayer* StartMainMenu(engine::Engine& engine, const GameplayLaunch& launch) {
    Autoplayer* autoplayer = launch.autoplay ? &AddAutoplayer(engine, launch) : nullptr;
    engine.scenes().LoadScene(kMainMenuSceneName);
    return autoplayer;
}

}  // namespace tapway
