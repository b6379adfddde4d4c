#include "game/gameplay_ui/LevelFailedPopupScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"

namespace tapway {

void LevelFailedPopupScript::OnEnable() { shownFrame_ = engine::Time::frameCount(); }

void LevelFailedPopupScript::Update() {
    // The tap that lost the run must not also retry it.
    if (engine::Time::frameCount() > shownFrame_ && engine::Input::GetMouseButtonDown()) OnRetryButton();
}

void LevelFailedPopupScript::OnRetryButton() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    engine::log::Info("Retry level");
    manager->OnGameStart(false, false);
    gameObject().SetActive(false);
    gameplay_audio::PlaySound(GameSound::ClickSound);
    gameplay_audio::SetMusicVolume(1);
}

void LevelFailedPopupScript::OnMenuButton() {
    if (GameManager* manager = GameManager::Instance()) manager->GoToMainMenu();
    gameplay_audio::PlaySound(GameSound::ClickSound);
    gameplay_audio::SetMusicVolume(1);
}

}  // namespace tapway
