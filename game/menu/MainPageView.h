#pragma once
// The main menu's first page: a pager of the home screen (the title, a world's picture, PLAY and the
// artefacts and characters buttons) and one screen per world (its title, its card and its progress with
// the offer that unlocks it), over the page dots and the previous and next buttons.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/menu/MainMenuManager.h"

namespace tapway {

struct MainPageView {
    engine::Object* homePicture = nullptr;  // the home screen's picture, which a notice may cover
    engine::ui::Button* artefactsButton = nullptr;
    engine::ui::Button* charactersButton = nullptr;
};

// Builds the page (shown) under `canvas` and wires it into `manager`.
MainPageView BuildMainPage(engine::Object& canvas, MainMenuManager& manager);

}  // namespace tapway
