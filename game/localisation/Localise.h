#pragma once
// Scene-builder helpers: make a label or a picture follow the language.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageImageChanger.h"

namespace tapway {

// Adds a LanguageChangerText filled from the tables' phrases for `key` and shows it at once.
LanguageChangerText& Localise(engine::ui::Text& text, const std::string& key);
// The same for a label whose row mirrors in right-to-left languages: there it sits at the mirrored x of
// its position (a centre-anchored label; one that fills its box moves the box), with its alignment
// mirrored.
LanguageChangerText& LocaliseMirrored(engine::ui::Text& text, const std::string& key);

// A picture of the table text for `key` in a language, drawn with the language's fonts in white (tinted by
// the image colour); a texture of the running renderer. Plain white without a renderer or fonts.
engine::ui::Sprite WordsPicture(int languageIndex, const std::string& key, int pixelSize, bool bold = true);
// Adds a LanguageImageChanger with one WordsPicture per language (the logo's title).
LanguageImageChanger& LocalisePicture(engine::ui::Image& image, const std::string& key, int pixelSize);

}  // namespace tapway
