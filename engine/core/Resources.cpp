#include "engine/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string g_root;

bool SafeRelative(std::string_view path) {
    if (path.empty()) return false;
    const fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(std::string root) { g_root = std::move(root); }

const std::string& Resources::Root() { return g_root; }

std::string Resources::FindDefaultRoot(const std::string& executablePath) {
    if (const char* env = std::getenv("TAPWAY_RESOURCES"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(executablePath, ec);
    const fs::path dir = exe.parent_path();
    for (const fs::path& candidate :
         {dir / "resources", dir.parent_path() / "share" / "tapway" / "resources"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return (dir / "resources").string();
}

std::string Resources::PathOf(std::string_view relativePath) {
    if (!SafeRelative(relativePath)) return {};
    return (fs::path(g_root) / std::string(relativePath)).string();
}

bool Resources::Exists(std::string_view relativePath) {
    const std::string p = PathOf(relativePath);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath, std::string* error) {
    const std::string path = PathOf(relativePath);
    if (path.empty()) {
        if (error)
            *error = "resource path '" + std::string(relativePath) + "' is not inside the resource folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "resource '" + path + "' not found";
        return std::nullopt;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "resource '" + path + "' could not be read";
        return std::nullopt;
    }
    return buf.str();
}

}  // namespace engine
