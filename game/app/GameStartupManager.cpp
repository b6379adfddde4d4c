/*
 * Shows the logo object at the end of the first frame, then requests the next scene by one of two
 * routes: a tap once skipping is allowed, or a half-second wait started by LoadSceneAfterLogoFade.
 * Both go through the LevelLoader instance and request nothing when there is none.
 */
#include "game/app/GameStartupManager.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/app/LevelLoader.h"

namespace tapway {

void GameStartupManager::Awake() {
    if (engine::Platform* platform = engine::Platform::Get()) platform->SetTargetFrameRate(120);
}

void GameStartupManager::Start() {
    allowUserToSkip = false;
    StartRoutine("ShowLogo", ShowLogoAtEndOfFirstFrame());
}

engine::Routine GameStartupManager::ShowLogoAtEndOfFirstFrame() {
    co_await engine::EndOfFrame();
    if (objToDeactivate) objToDeactivate->SetActive(true);
}

void GameStartupManager::Update() {
    // A tap that comes before skipping is allowed is dropped, not remembered for later.
    if (!engine::Input::GetTapDown() || !allowUserToSkip) return;
    if (objToDeactivate) objToDeactivate->SetActive(false);
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadScene(sceneStringToLoad);
    allowUserToSkip = false;
    // Removing the manager also cancels a delayed hand-over that is still waiting.
    engine::Destroy(gameObject());
}

engine::Routine GameStartupManager::DelayedHandOver() {
    co_await engine::WaitRealtime(0.5);
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadScene(sceneStringToLoad);
}

}  // namespace tapway
