#pragma once
// Game resources by relative path inside the resource folder.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
  public:
    // More than any text table or level catalogue of ours; a bigger one is refused, not read.
    static constexpr std::size_t kTextCap = std::size_t(16) << 20;

    // The folder is chosen once at start-up: --resources, $TAPWAY_RESOURCES, next to the executable,
    // or the installed share folder.
    static void SetRoot(std::string root);
    static const std::string& Root();
    static std::string FindDefaultRoot(const std::string& executablePath);
    // Path of a resource inside the folder; empty for a path that would leave it, by ".." or through a
    // symlink whose real path is outside.
    static std::string PathOf(std::string_view relativePath);
    // Whole file as text; nullopt with `error` set when it is missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view relativePath, std::string* error = nullptr);
    static bool Exists(std::string_view relativePath);
};

}  // namespace engine
