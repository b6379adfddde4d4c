/*
 * Turns the window's full screen choice into one line of text and back. Loading starts from the
 * defaults and changes them only for a value it understands, so a damaged file still gives usable
 * settings.
 */
#include "apps/tapway/DesktopSettings.h"

#include <sstream>

#include "engine/platform/Files.h"

namespace tapway {
namespace {
constexpr std::size_t kMaxSettingsBytes = 4096;
}  // namespace

DesktopSettings LoadDesktopSettings(const std::string& path, std::vector<std::string>* notes) {
    DesktopSettings settings;
    const engine::files::ReadResult file = engine::files::ReadUserFile(path, kMaxSettingsBytes);
    // A missing file is normal before the first save and goes unreported.
    if (!file) {
        if (file.status != engine::files::ReadStatus::Missing && notes) notes->push_back(file.error);
        return settings;
    }
    std::istringstream lines(file.data);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Without "=", the whole line is the name and the value is empty, so a bare "fullscreen"
        // is noted as bad.
        const auto eq = line.find('=');
        const std::string name = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (name != "fullscreen") continue;
        if (value == "1" || value == "0")
            settings.fullscreen = value == "1";
        else if (notes)
            notes->push_back(path + ": fullscreen is '" + value + "', not 0 or 1; the window is used");
    }
    return settings;
}

// Replaces the whole file, dropping comments and unknown lines.
std::optional<std::string> SaveDesktopSettings(const std::string& path, const DesktopSettings& settings) {
    return engine::files::WriteUserFileAtomically(
        path, std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") + "\n");
}

}  // namespace tapway
