#pragma once
// Scene-builder helpers: make a label or a picture follow the language.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageImageChanger.h"
#include "game/localisation/LanguageSelectorScript.h"

namespace tapway {

// Adds a LanguageChangerText filled from the tables' phrases for `key` and shows it at once (a label that
// has one already takes the new key).
LanguageChangerText& Localise(engine::ui::Text& text, const std::string& key);
// For widgets that take either: a table key (one English has) localises the label as Localise does; any
// other string (a name, a number, nothing) is shown as it stands, and null is returned.
LanguageChangerText* LocaliseIfKey(engine::ui::Text& text, const std::string& keyOrText);

// The same for the label a widget built inside `holder` (a button's caption): the first text on it or
// under it. Null when there is none.
LanguageChangerText* LocaliseLabelIn(engine::Object& holder, const std::string& key);

// A language row filling `slot`: the localised caption "language.title" and a button whose label shows
// the current language's two-letter code and moves to the next language when tapped. The scene needs a
// LanguageSubscriptionHolder for the tap to relabel everything.
LanguageSelectorScript& AddLanguageSelector(engine::Object& slot, int fontSize = 48);

// A picture of the table text for `key` in a language, drawn with the language's fonts in white (tinted by
// the image colour); a texture of the running renderer. Plain white without a renderer or fonts.
engine::ui::Sprite WordsPicture(int languageIndex, const std::string& key, int pixelSize, bool bold = true);
// Adds a LanguageImageChanger with one WordsPicture per language (the logo's title), each drawn when its
// language is first shown.
LanguageImageChanger& LocalisePicture(engine::ui::Image& image, const std::string& key, int pixelSize);

}  // namespace tapway
