#pragma once
// The level-select page of the main menu: a bar with the back button and the world, the chapter in view
// and the world's progress over a pager of level tabs, then the page dots and the previous and next
// buttons.
#include "engine/core/Object.h"
#include "game/menu/MainMenuManager.h"

namespace tapway {

// Builds the page (hidden) under `canvas` and wires it into `manager`.
void BuildLevelSelectPage(engine::Object& canvas, MainMenuManager& manager);

}  // namespace tapway
