#pragma once
// Interface texts by key, read from the current language's table in the resources
// (texts/<code>.json: {"meta": {...}, "texts": {"KEY": "text"}}).
#include <string>
#include <string_view>

namespace tapway {

// The text for a key in the current language; a key missing there falls back to English, then to
// the key itself (logged once), so a label is never blank.
const std::string& Tr(std::string_view key);

// Drops the loaded tables (tests, a resource folder change).
void ResetLocalTexts();

}  // namespace tapway
