#pragma once
// The start screen: a screen-wide tap area under one column of the save notice and the slow-motion offer,
// the pulsing "tap to play" with its tapping finger, and the artefacts and characters buttons. In a window
// wider than tall the offers go to the trailing edge and the page buttons to the leading one.
#include "engine/core/Object.h"
#include "game/gameplay_ui/GameplayScreens.h"

namespace tapway {

void BuildStartScreen(engine::Object& canvas, GameplayScreens& out);

}  // namespace tapway
