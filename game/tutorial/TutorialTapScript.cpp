/*
 * Enabling the prompt stamps the frame; the first tap in a later frame lets the player run,
 * requests its move and hides the prompt until ShowOnlyTap shows it again.
 */
#include "game/tutorial/TutorialTapScript.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

void TutorialTapScript::OnEnable() { shownFrame_ = engine::Time::frameCount(); }

void TutorialTapScript::Update() {
    if (engine::Time::frameCount() <= shownFrame_ || !engine::Input::GetTapDown()) return;
    if (PlayerController* player = PlayerController::Instance()) {
        player->PlayerPlayState(true);
        player->RequestNextMove(true);
    }
    gameObject().SetActive(false);
}

}  // namespace tapway
