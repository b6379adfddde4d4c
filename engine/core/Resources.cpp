/*
 * Turns resource paths into file paths under one process-wide root folder and reads text files
 * from there. Lookups go through PathOf, which first rejects a path by its spelling and then by
 * where it leads once links are resolved. A refusal is an empty string, so Exists and LoadText
 * test for it before they touch the file. The root is read again on each call, so SetRoot has to
 * come before the lookups that rely on it.
 */
#include "engine/core/Resources.h"

#include <algorithm>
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
    // On Windows "C:x" is not absolute, yet joining it to the root could replace the root, so a
    // drive name alone is refused too.
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it would stay
    // inside.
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
    // For /opt/bin/game this tries /opt/bin/resources, then /opt/share/tapway/resources. If
    // neither is a folder, the first is returned anyway, so the caller must not take the result as
    // proof that it exists.
    for (const fs::path& candidate :
         {dir / "resources", dir.parent_path() / "share" / "tapway" / "resources"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return (dir / "resources").string();
}

std::string Resources::PathOf(std::string_view relativePath) {
    if (!SafeRelative(relativePath)) return {};
    const fs::path path = fs::path(g_root) / std::string(relativePath);
    // A symlink inside the folder may point anywhere: what counts is where the path really leads.
    std::error_code ec;
    fs::path root = fs::weakly_canonical(g_root.empty() ? fs::path(".") : fs::path(g_root), ec);
    if (ec) return {};
    // A root ending in a slash has an empty last part, which would match nothing in the resource's
    // path, so it is dropped. "/" itself has no relative path and stays.
    if (root.has_relative_path() && root.filename().empty()) root = root.parent_path();
    const fs::path real = fs::weakly_canonical(path, ec);
    // The whole root must be a prefix, part by part: /data covers /data/a.txt but not
    // /database/a.txt.
    if (ec || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
        return {};
    return path.string();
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
    // Checked before opening: a folder would read as an empty file, a FIFO would never end.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        if (error) *error = "resource '" + path + "' not found";
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        if (error)
            *error = "resource '" + path + "' is " +
                     (status.type() == fs::file_type::directory ? "a directory" : "not a regular file") +
                     ", not a file";
        return std::nullopt;
    }
    // On failure file_size returns the largest value of its type, so a size that can't be read is
    // refused here as well.
    if (fs::file_size(path, ec) > kTextCap) {
        if (error)
            *error = "resource '" + path + "' is larger than " + std::to_string(kTextCap >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "resource '" + path + "' could not be opened";
        return std::nullopt;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // An empty file sets the fail bit on buf, not the bad bit on the input, so it loads as an
    // empty string without an error.
    if (in.bad()) {
        if (error) *error = "resource '" + path + "' could not be read";
        return std::nullopt;
    }
    return buf.str();
}

}  // namespace engine
