#include "game/gameplay_ui/ChapterFinishedPopupScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

void ChapterFinishedPopupScript::OnEnable() { shownFrame_ = engine::Time::frameCount(); }

void ChapterFinishedPopupScript::Update() {
    if (engine::Time::frameCount() > shownFrame_ && engine::Input::GetMouseButtonDown()) OnContinueButton();
}

void ChapterFinishedPopupScript::UpdateTitleText() {
    engine::log::Info(isWorldFinished ? "World finished" : "Chapter finished");
}

void ChapterFinishedPopupScript::OnContinueButton() {
    gameObject().SetActive(false);
    gameplay_audio::PlaySound(GameSound::ClickSound);
    if (GameManager* manager = GameManager::Instance()) manager->CloseLevelStatsBar();
    if (PlayerController* player = PlayerController::Instance()) player->PlayerPlayState(true);
}

}  // namespace tapway
