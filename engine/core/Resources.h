#pragma once
// Game resources by resource path ("Levels/World_01/Chapter_01.json"), read through the engine's file
// layer (engine/platform/Files.h) from one backend: the resource folder on disk unless told otherwise.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Files.h"

namespace engine {

class Resources {
  public:
    // More than any text table or level catalogue of ours; a bigger one is refused, not read.
    static constexpr std::size_t kTextCap = std::size_t(16) << 20;

    // The folder is chosen once at start-up: --resources, $TAPWAY_RESOURCES, next to the executable,
    // or the installed share folder. An empty root goes back to $TAPWAY_RESOURCES (or nothing).
    static void SetRoot(std::string root);
    // Any backend (a phone's package, memory in tests); null goes back to the folder of SetRoot.
    static void SetBackend(std::unique_ptr<files::ResourceBackend> backend);
    static files::ResourceBackend& Backend();
    // The folder set with SetRoot; empty when a backend was set instead or nothing was.
    static const std::string& Root();
    // TAPWAY_RESOURCES, else "resources" beside the executable (a build tree), else
    // ../share/games/tapway from its folder (an installed game).
    static std::string FindDefaultRoot(const std::string& executablePath);
    // How a resource's path reads in messages (a full path for the folder backend); empty for a path
    // that would leave the resources.
    static std::string PathOf(std::string_view relativePath);

    // A stream over the resource; null with `error` set when the path is refused, missing or unreadable.
    static std::unique_ptr<files::Stream> Open(std::string_view relativePath, std::string* error = nullptr);
    // The whole resource, refused when it holds more than `cap` bytes.
    static std::optional<std::string> LoadBytes(std::string_view relativePath, std::size_t cap,
                                                std::string* error = nullptr);
    // Whole file as text (at most kTextCap); nullopt with `error` set when it is missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view relativePath, std::string* error = nullptr);
    static bool Exists(std::string_view relativePath);
};

}  // namespace engine
