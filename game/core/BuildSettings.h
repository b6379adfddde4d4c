#pragma once

#include <string_view>

// Values fixed when the game is configured; the pass phrase must never reach a log.
namespace tapway::settings {
std::string_view HashKey();
std::string_view StorePageURL();
std::string_view PrivacyPolicyURL();
std::string_view TermsOfServiceURL();
// The project version (one place: the CMake project).
std::string_view Version();
// The desktop id: the desktop entry's and the icon's name, and the window's class.
std::string_view AppId();
}  // namespace tapway::settings
