#pragma once
// The tutorial's scene content: the chat overlay with its boxes, the tap prompt, the trigger holder on the
// road and the manager, on a canvas above the gameplay screens.
#include "engine/core/Object.h"

namespace tapway {

class TutorialManager;

// `startScreen` is hidden while the tutorial runs, `pauseButton` shown when it ends. Build it after the
// gameplay scene's manager, so the level is placed when the tutorial lays its stops.
TutorialManager& BuildTutorial(engine::Object& startScreen, engine::Object& pauseButton);

// How many chat boxes the tutorial shows.
inline constexpr int kTutorialChats = 9;

}  // namespace tapway
