#pragma once
// The artefacts page as both scenes show it: a full page with its back button, built under a canvas.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/menu/ArtefactsPageScript.h"

namespace tapway {

struct ArtefactsPageView {
    engine::Ref<ArtefactsPageScript> page;
    engine::Ref<engine::ui::Button> backButton;
};

// The page starts inactive; its owner opens it and binds the back button.
ArtefactsPageView BuildArtefactsPage(engine::Object& parent);

}  // namespace tapway
