#pragma once
// The main menu's two popups: the reset confirmation the options page opens, and the legal terms a first
// start must accept.
#include "engine/core/Object.h"
#include "game/menu/MainMenuManager.h"

namespace tapway {

// Each builds its popup (hidden) under `canvas` and hands it to `manager`.
void BuildResetPopup(engine::Object& canvas, MainMenuManager& manager);
void BuildLegalTerms(engine::Object& canvas, MainMenuManager& manager);

}  // namespace tapway
