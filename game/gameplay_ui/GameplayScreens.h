#pragma once
// The gameplay scene's screens on one 1080x1920 canvas: the progress bar, the start screen and countdown,
// the pause button and overlay, the level-failed, level-complete and chapter-finished screens, the
// currency display and the artefacts and character pages. Everything sits inside the reference area, so
// the screens also read well in a landscape window.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelFlowScreens.h"

namespace tapway {

class StartGameplayScreen;
class LostRunCue;

// The level flow's wiring (the screens and controls it names) and what only the scene needs besides.
struct GameplayScreens : GameplayScreenWiring {
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<StartGameplayScreen> startScreen;
    engine::Ref<LostRunCue> lostRunCue;  // its runner look is the scene's to set
};

// In the current scene. Components bind their buttons when they wake, after everything here is set.
GameplayScreens BuildGameplayScreens();

}  // namespace tapway
