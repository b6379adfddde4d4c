#pragma once

#include <cstdlib>
#include <string>

namespace engine::text::testing {

// Resource folder the build copies the fonts into.
inline std::string ResourceDir() {
    const char* dir = std::getenv("TAPWAY_RESOURCES");
    return dir && *dir ? dir : TAPWAY_TEST_RESOURCES;
}

inline std::string FontPath(const std::string& name) { return ResourceDir() + "/fonts/" + name; }

}  // namespace engine::text::testing
