#include "game/gameplay_ui/StartGameplayScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/gameplay/GameManager.h"

namespace tapway {

void StartGameplayScreen::Update() {
    if (engine::Input::GetMouseButtonDown()) OnTapToPlay();
}

void StartGameplayScreen::OnTapToPlay() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    engine::log::Info("Tap to play");
    gameObject().SetActive(false);
    manager->OnGameStart(true, false);
}

}  // namespace tapway
