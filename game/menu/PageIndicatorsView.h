#pragma once
// The pieces every pager of the menu is built from: the pager itself, its dots with their two bobbing
// arrows, and its previous and next buttons.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollSnap.h"
#include "game/menu/PageIndicators.h"

namespace tapway {

// A horizontal pager across `parent`: a transparent rect that takes drags, clipping its screens, which
// go into `screens`. Its owner places it (a container, or anchors).
engine::ui::HorizontalScrollSnap& BuildPager(engine::Object& parent, const std::string& name,
                                             engine::Object*& screens);
// A dim dot for every screen with a bright one over the current, `spacing` apart, and a small bobbing
// arrow `arrowX` either side of the middle; a container child (the dots keep the pages' order in every
// language). It follows `pager`'s page.
PageIndicatorTextManager& BuildPageIndicators(engine::ui::HorizontalScrollSnap& pager, engine::Object& parent,
                                              int count, float spacing, float arrowX);
// The previous and next buttons of `pager`, of `size`, as children of the containers `previousParent` and
// `nextParent` (the same one or two).
void BuildNavigationButtons(engine::ui::HorizontalScrollSnap& pager, engine::Object& previousParent,
                            engine::Object& nextParent, engine::Vec2 size);

}  // namespace tapway
