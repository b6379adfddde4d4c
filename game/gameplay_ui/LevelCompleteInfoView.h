#pragma once
// The level-complete banner: the finished level's title, the diamonds counted up with their icon beside
// the number, and the score, in one column on the bottom edge (in landscape its leading corner), over road
// already run: the next level's first arrows, ahead of the runner, stay in view.
#include "engine/core/Object.h"
#include "game/gameplay_ui/GameplayScreens.h"

namespace tapway {

void BuildLevelCompleteInfo(engine::Object& canvas, GameplayScreens& out);

}  // namespace tapway
