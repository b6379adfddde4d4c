/*
 * Entering the control sets NoPlayerFunctionality on the PlayerController and leaving clears it;
 * the player is looked up at each event, and without one nothing happens.
 */
#include "game/gameplay_ui/OnMouseHoverObject.h"

#include "game/gameplay/PlayerController.h"

namespace tapway {

void OnMouseHoverObject::OnPointerEnter(const engine::ui::PointerEventData&) {
    if (PlayerController* player = PlayerController::Instance()) player->NoPlayerFunctionality = true;
}

void OnMouseHoverObject::OnPointerExit(const engine::ui::PointerEventData&) {
    if (PlayerController* player = PlayerController::Instance()) player->NoPlayerFunctionality = false;
}

}  // namespace tapway
