#pragma once
// The level-failed screen: retry, the slow-motion offer, the menu, rate, artefacts and characters buttons
// and the sound switch in one column, and the red flash of the lost run's cue over it.
#include "engine/core/Object.h"
#include "game/gameplay_ui/GameplayScreens.h"

namespace tapway {

void BuildLevelFailedPopup(engine::Object& canvas, GameplayScreens& out);

}  // namespace tapway
