#pragma once
// The desktop's own choices, kept beside the save but not in the progress record: whether the window was
// left in desktop full screen. A small text file of `name=value` lines, read and written through the
// file layer; a line it does not know is skipped, a bad value keeps the default.
#include <optional>
#include <string>
#include <vector>

namespace tapway {

inline constexpr const char* kDesktopSettingsFileName = "settings.ini";

struct DesktopSettings {
    bool fullscreen = false;
};

// The settings in `path`; the defaults when it is missing. What was wrong with a file that is there
// goes to `notes`.
DesktopSettings LoadDesktopSettings(const std::string& path, std::vector<std::string>* notes = nullptr);
// An error message, or nothing once written.
std::optional<std::string> SaveDesktopSettings(const std::string& path, const DesktopSettings& settings);

}  // namespace tapway
