#pragma once
// The chapter-finished screen: the chapter's or the world's title, a trophy, three stars for the share of
// stars earned, its fill bar and the continue button, in one column.
#include "engine/core/Object.h"
#include "game/gameplay_ui/GameplayScreens.h"

namespace tapway {

void BuildChapterFinishedPopup(engine::Object& canvas, GameplayScreens& out);

}  // namespace tapway
