#pragma once
// The purchase confirmation's layout: the character's preview over its price, the buy question or the
// not-enough message, the answer buttons and the advertisement offer; in a landscape window the preview
// stands beside the rest. It also holds the burst of the purchase moment.
#include "engine/core/Object.h"

namespace tapway {

class CharacterPortraitTextures;
class ConfirmBuyCharacter;

// Over the whole of `page`, hidden until the page opens it.
ConfirmBuyCharacter& BuildConfirmBuyCharacter(engine::Object& page, CharacterPortraitTextures& portraits);

}  // namespace tapway
