/*
 * Keeps one loader live and runs its scene loads one at a time behind a loading canvas. LoadScene
 * checks the request and starts LoadSceneAsynchronously, which polls the operation each frame and
 * reports through Show. LoadSceneUnsync bypasses both the loading_ flag and the canvas.
 */
#include "game/app/LevelLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace tapway {

void LevelLoader::Awake() {
    LevelLoader* live = instance_.get();
    // A lasting loader takes over from the start-up scene's own loader.
    if (live && live != this && !(live->startupLoader && !startupLoader)) {
        // The newcomer goes when both loaders are of the same kind, or when it is a start-up
        // loader meeting a lasting one.
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    if (!startupLoader) engine::DontDestroyOnLoad(gameObject());
}

void LevelLoader::OnDestroy() {
    // After a takeover instance_ already names the new loader, which the old one must not clear.
    if (instance_.get() == this) instance_.reset();
}

std::string LevelLoader::PercentageText(float progress) {
    // 0.9 counts as complete: 0.45 shows "50%", and anything from 0.9 up shows "100%".
    const float p = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    return std::to_string(int(std::floor(p * 100.0f + 0.5f))) + "%";
}

void LevelLoader::Show(const std::string& text) {
    shownPercentage_ = text;
    if (showPercentage) showPercentage(text);
}

void LevelLoader::LoadScene(const std::string& sceneName) {
    // One load at a time: a second request while one runs (a double tap) is dropped.
    if (loading_) {
        engine::log::Warning("Scene load of '", sceneName, "' ignored: another load is under way");
        return;
    }
    if (!engine::Engine::Get().scenes().Has(sceneName)) {
        engine::log::Error("Scene '", sceneName, "' does not exist");
        return;
    }
    // Set before the routine starts, so the guard above holds from this call on.
    loading_ = true;
    StartRoutine("LoadSceneAsynchronously", LoadSceneAsynchronously(sceneName));
}

void LevelLoader::ReloadScene() { LoadScene(engine::Engine::Get().scenes().ActiveSceneName()); }

void LevelLoader::LoadSceneUnsync(const std::string& sceneName) {
    engine::Engine::Get().scenes().LoadScene(sceneName);
}

// The name is taken by value because the coroutine outlives the call, and a reference could dangle
// across a wait.
engine::Routine LevelLoader::LoadSceneAsynchronously(std::string sceneName) {
    loading_ = true;
    // A paused game would otherwise wait here for ever.
    engine::Time::SetTimeScale(1);
    if (sceneLoaderCanvas) sceneLoaderCanvas->SetActive(true);
    Show("0%");
    co_await engine::Wait(3.0);
    engine::Time::SetTimeScale(1);
    std::shared_ptr<engine::AsyncOperation> op = engine::Engine::Get().scenes().LoadSceneAsync(sceneName);
    if (!op) {
        loading_ = false;
        co_return;
    }
    while (!op->isDone) {
        Show(PercentageText(op->progress));
        co_await engine::NextFrame();
    }
    Show("100%");
    // loading_ stays set here, so the departing loader takes no further request.
    if (startupLoader) {
        engine::Destroy(gameObject());
        co_return;
    }
    co_await engine::Wait(0.5);
    if (screenFadeOutAnim)
        screenFadeOutAnim();
    else if (sceneLoaderCanvas)
        sceneLoaderCanvas->SetActive(false);
    loading_ = false;
}

}  // namespace tapway
