/*
 * Does the file-system work for the save: builds its path, reads and replaces it, moves it aside,
 * deletes it and clears leftover temporary files. The functions share no state between calls, so
 * their order is up to the caller. A failed write or delete comes back as a message, whereas a
 * failed read throws.
 */
#include "game/core/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "engine/platform/Files.h"

namespace tapway::save_file {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// lstat looks at the name itself, so even a dangling symlink counts as present and its name is not
// reused.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string PathIn(std::string_view dataDirectory) {
    std::string path(dataDirectory);
    path += '/';
    path += kSavegameFileName;
    return path;
}

std::optional<std::string> WriteAtomically(const std::string& path, std::string_view contents) {
    // A fresh temporary name for every write, created exclusively (mode 0600), flushed and renamed over
    // the save: a symlink or another writer's file at that name is never opened.
    return engine::files::WriteUserFileAtomically(path, contents);
}

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the start-up.
    engine::files::ReadResult file = engine::files::ReadUserFile(path, maxBytes);
    // An absent file and an unreadable one must stay distinct: only the first gives an empty
    // result, and any status without a case of its own throws the reader's message.
    switch (file.status) {
        case engine::files::ReadStatus::Ok:
            return std::move(file.data);
        case engine::files::ReadStatus::Missing:
            return std::nullopt;
        case engine::files::ReadStatus::TooLarge:
            throw std::runtime_error(path + " is larger than " + std::to_string(maxBytes / 1024) +
                                     " KB, far more than any save; it is not read");
        default:
            throw std::runtime_error(file.error);
    }
}

std::optional<std::string> MoveAside(const std::string& path) {
    const std::string base =
        path + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // rename would silently replace an existing file, so a free name is sought first. Further
    // moves within the same second get the endings -1, -2 and so on.
    for (int n = 1; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
    return target;
}

int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minimumAge) {
    const size_t slash = path.rfind('/');
    // The slash is kept so that a save directly under the root yields "/" and not an empty name. A
    // bare file name is looked up in the current directory.
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryInfix;
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const std::string file = directory + (directory.ends_with('/') ? "" : "/") + name;
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // With a minimum age of 60 seconds, a file changed 59 seconds ago stays and one changed 60
        // seconds ago goes.
        if (now - info.st_mtime < minimumAge.count()) continue;
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

std::optional<std::string> Delete(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return "cannot delete " + path + ": " + Reason(errno);
    return std::nullopt;
}

}  // namespace tapway::save_file
