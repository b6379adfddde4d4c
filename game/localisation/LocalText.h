#pragma once
// Interface texts by key, read from the current language's table in the resources
// (texts/<code>.json; see LocalTables.h). The language is the record's LanguageIndex.
#include <string>
#include <string_view>

namespace tapway {

// The text for a key in the current language, ready for a label: right-to-left texts come in drawing
// order and digits in the language's own. A phrase that takes a value keeps its "{0}" where the value
// shows. A key missing there falls back to English, then to the key itself (logged once), so a label is
// never blank. A label that must follow a language change carries a LanguageChangerText instead (see
// Localise.h).
const std::string& Tr(std::string_view key);
// The same with `value` inserted where the phrase's "{0}" stands (after the last word without one).
std::string Tr(std::string_view key, std::string_view value);

// Drops the loaded tables (tests, a resource folder change).
void ResetLocalTexts();

}  // namespace tapway
