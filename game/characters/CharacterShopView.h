#pragma once
// The character shop's layout, shared by the main menu and the gameplay overlay: a full-screen page with
// the nine character cards, the diamonds owned, a back button and the purchase confirmation.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
// The main menu builds the first-start popup with the shop.
#include "game/characters/FirstCharacterPopupView.h"

namespace tapway {

class CharacterSelectionPageScript;

struct CharacterShopView {
    engine::Ref<CharacterSelectionPageScript> page;
    engine::Ref<engine::ui::Button> backButton;
};

// Under `parent` (an object of a canvas); the page starts hidden and wakes when it is first shown.
CharacterShopView BuildCharacterShop(engine::Object& parent);

}  // namespace tapway
