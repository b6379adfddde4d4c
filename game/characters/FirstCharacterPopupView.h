#pragma once
// The first-start popup's layout: the title and hint, the offered characters' cards, the hint to pick one
// and the START button; in a landscape window the cards stand beside the button.
#include "engine/core/Object.h"

namespace tapway {

class FirstCharacterPopup;

// The first-start popup under `parent`, hidden until the menu shows it.
FirstCharacterPopup& BuildFirstCharacterPopup(engine::Object& parent);

}  // namespace tapway
