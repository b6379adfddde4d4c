/*
 * Moves the save's bytes between memory and disk with POSIX calls, without looking at what they
 * mean. A write fills a uniquely named file beside the save, flushes and closes it, and only then
 * renames it into place, so the path holds either the old contents or the new. A read checks type
 * and size on the opened descriptor before taking any bytes. Writing and deleting report failure
 * as a returned message, reading throws, and moving aside returns nothing.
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

namespace tapway::save_file {
namespace {

std::string Reason(int error) { return std::strerror(error); }

bool Exists(const std::string& path) {
    // lstat does not follow links, so a dangling symlink still counts as a name in use.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Owns one descriptor and closes it on every way out, including a throw. Copying is off because
// two owners would close the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor does not close again what the caller now closes itself.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        // write may take fewer bytes than offered: if 4096 of 5000 are taken, the next turn offers
        // the other 904. On failure errno is left for the caller's message.
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::string PathIn(std::string_view dataDirectory) {
    std::string path(dataDirectory);
    // The slash is added even after one already there, which POSIX paths allow. An empty directory
    // would name a file in the root, so callers must rule that out first.
    path += '/';
    path += kSavegameFileName;
    return path;
}

std::optional<std::string> WriteAtomically(const std::string& path, std::string_view contents) {
    // A fresh name for every write, created exclusively (mode 0600): a symlink or another writer's
    // file at that name is never opened, and two writers never share a temporary file.
    std::string temporary = path + kTemporaryInfix + "XXXXXX";
    // mkostemp fills in the X's in place, so the string then holds the real name. The file sits
    // beside the save because rename cannot cross file systems.
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) return "cannot create a temporary file beside " + path + ": " + Reason(errno);

    const auto fail = [&](const std::string& what) {
        // Kept before building the message and calling unlink, since either may change errno.
        const int error = errno;
        const std::string message = what + " " + temporary + ": " + Reason(error);
        ::unlink(temporary.c_str());
        return message;
    };
    if (!WriteAll(file.get(), contents)) return fail("cannot write");
    // Without the flush, the rename could reach the disk before the data, and a power cut could
    // leave an empty save.
    if (::fsync(file.get()) != 0) return fail("cannot flush");
    // Closed by hand because the destructor would discard the error.
    if (::close(file.release()) != 0) return fail("cannot close");
    // No flush of the directory: a rename lost to a power cut leaves the previous good save.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        const std::string message = "cannot replace " + path + ": " + Reason(error);
        ::unlink(temporary.c_str());
        return message;
    }
    return std::nullopt;
}

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the start-up.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        // Only a missing file counts as no save; other errors throw, so that a save which exists
        // but cannot be opened is not mistaken for a first start.
        if (errno == ENOENT) return std::nullopt;
        throw std::runtime_error("cannot open " + path + ": " + Reason(errno));
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0)
        throw std::runtime_error("cannot read " + path + ": " + Reason(errno));
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(path + " is not a regular file");
    const auto tooLarge = [&] {
        return std::runtime_error(path + " is larger than " + std::to_string(maxBytes / 1024) +
                                  " KB, far more than any save; it is not read");
    };
    // Must come before the reserve below, which would otherwise request memory for a file of
    // whatever size.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) throw tooLarge();
    std::string contents;
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot read " + path + ": " + Reason(errno));
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (contents.size() + static_cast<size_t>(got) > maxBytes) throw tooLarge();
        contents.append(buffer, static_cast<size_t>(got));
    }
    return contents;
}

std::optional<std::string> MoveAside(const std::string& path) {
    const std::string base =
        path + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // rename silently replaces an existing target, so a second move in the same second tries the
    // base name with -1, then -2, until one is free.
    for (int n = 1; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
    return target;
}

int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds minimumAge) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // "data/GameData_001.txt" splits into "data/" and the prefix "GameData_001.txt.tmp-"; a path
    // without a slash is looked up in ".".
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
        // With a minimum of 60 seconds, a file 10 seconds old stays; one dated in the future has a
        // negative age and stays too.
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
