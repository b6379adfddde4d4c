#include "game/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace tapway {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// A folder that refuses a new file or a change: the lock falls back to a read-only descriptor.
bool IsReadOnlyError(int error) { return error == EACCES || error == EROFS || error == EPERM; }

struct Opened {
    int fd = -1;
    bool writable = false;
    int error = 0;          // errno of the open, when it failed
    bool existing = false;  // something is at the lock's name
    std::string what;       // why what is there is not a usable lock, when it is not
};

// Opens the lock file when it is a regular file owned by this user; creates it when nothing is there.
Opened OpenOurs(const std::string& path) {
    Opened result;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0600);
    result.writable = fd >= 0;
    int error = fd < 0 ? errno : 0;
    if (fd < 0 && IsReadOnlyError(error)) {
        // A read-only folder (or file): flock needs no write access.
        fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0 && errno != ENOENT) error = errno;
    }
    if (fd < 0) {
        result.error = error;
        struct stat link {};
        result.existing = ::lstat(path.c_str(), &link) == 0;
        result.what = result.existing && S_ISLNK(link.st_mode) ? "a symbolic link"
                      : result.existing && S_ISDIR(link.st_mode)
                          ? "a folder"
                          : std::string("cannot be opened: ") + std::strerror(error);
        return result;
    }
    result.existing = true;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.what = "not a regular file";
    } else if (info.st_uid != ::geteuid()) {
        result.what = "another user's file";
    } else {
        result.fd = fd;
        return result;
    }
    ::close(fd);
    result.writable = false;
    return result;
}

// Held only while a lock file is replaced, so two games never replace it both.
bool LockFolderBriefly(int folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string HolderMessage(int fd, const std::string& directory) {
    char owner[32] = {};
    const ssize_t got = fd >= 0 ? ::pread(fd, owner, sizeof owner - 1, 0) : 0;
    std::string pid = got > 0 ? std::string(owner, size_t(got)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return "another game is running on the data folder " + directory +
           (pid.empty() ? std::string() : " (process " + pid + ")");
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
}

DataFolderLock::Result DataFolderLock::Take(int fd, bool writable, const std::string& directory,
                                            std::string& message) {
    // flock belongs to the open file, so even a second game in the same process is kept out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            message = HolderMessage(fd, directory);
            ::close(fd);
            return Result::HeldByAnother;
        }
        ::close(fd);
        message = "cannot lock " + directory + "/" + kFileName + ": " + std::strerror(error);
        return Result::Failed;
    }
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
    }
    fd_ = fd;
    return Result::Locked;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& directory, std::string& message) {
    Release();
    const std::string path = directory + "/" + kFileName;
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        message = "cannot open the data folder " + directory + ": " + std::strerror(errno);
        return Result::Failed;
    }
    struct FolderCloser {
        int fd;
        ~FolderCloser() { ::close(fd); }
    } closer{folder};

    Opened opened = OpenOurs(path);
    if (opened.fd >= 0) return Take(opened.fd, opened.writable, directory, message);
    if (!opened.existing && IsReadOnlyError(opened.error)) {
        // A read-only folder with no lock file in it: the folder itself is the lock.
        const int fd = ::dup(folder);
        if (fd < 0) {
            message = "cannot lock " + directory + ": " + std::strerror(errno);
            return Result::Failed;
        }
        return Take(fd, false, directory, message);
    }

    // Not a regular file of ours (a symlink, a FIFO, another user's file...): replace it, one game at a
    // time, and look again once the folder is ours in case another game has just done it.
    if (!LockFolderBriefly(folder)) {
        message = "cannot lock " + directory + " to replace " + path + " (" + opened.what + ")";
        return Result::Failed;
    }
    opened = OpenOurs(path);
    if (opened.fd >= 0) return Take(opened.fd, opened.writable, directory, message);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        if (IsReadOnlyError(error)) {
            // Cannot be replaced in a read-only folder: a regular file there still keeps two games apart.
            const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
            struct stat info {};
            if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
                return Take(fd, false, directory, message);
            if (fd >= 0) ::close(fd);
        }
        message = path + " is " + opened.what + " and cannot be replaced: " + std::strerror(error);
        return Result::Failed;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Another game starting just now created it in the gap: whoever locks it first holds the folder.
        opened = OpenOurs(path);
        if (opened.fd >= 0) return Take(opened.fd, opened.writable, directory, message);
        message = path + " is " + opened.what + " after it was replaced";
        return Result::Failed;
    }
    if (fd < 0) {
        message = "cannot create " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    return Take(fd, true, directory, message);
}

}  // namespace tapway
