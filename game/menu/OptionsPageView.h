#pragma once
// The options page: the sound switch, the rate, privacy, terms and reset buttons and the language
// selector in one panel, under a bar with the page's title and its back button.
#include "engine/core/Object.h"

namespace tapway {

class MainMenuManager;

// Adds the page to the menu's canvas and hands its controls to the manager.
void BuildOptionsPage(engine::Object& canvas, MainMenuManager& manager);

}  // namespace tapway
