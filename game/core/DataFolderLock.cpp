/*
 * Keeps a second holder off a data folder through an flock on a small file inside it. Acquire
 * drops a lock this object already has, opens and checks the file, then locks it without waiting;
 * the descriptor in fd_ is the lock, so it must stay open as long as the folder is in use. The
 * file itself stays behind after Release.
 */
#include "game/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tapway {

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& directory, std::string& message) {
    Release();
    const std::string path = directory + "/" + kFileName;
    // There is no O_TRUNC because the file may name a running holder. O_CLOEXEC keeps a program
    // started by exec from inheriting the descriptor and holding the lock on.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        message = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        message = path + " is not a regular file";
        return Result::Failed;
    }
    // flock belongs to the open file, so even a second game in the same process is kept out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close may overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char owner[32] = {};
            const ssize_t got = ::pread(fd, owner, sizeof owner - 1, 0);
            std::string pid = got > 0 ? std::string(owner, size_t(got)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            message = "another game is running on the data folder " + directory +
                      (pid.empty() ? std::string() : " (process " + pid + ")");
            ::close(fd);
            return Result::HeldByAnother;
        }
        ::close(fd);
        message = "cannot lock " + path + ": " + std::strerror(error);
        return Result::Failed;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only after the lock is won. The process id merely feeds the other side's message, so
    // a failed write does not undo the lock.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Result::Locked;
}

}  // namespace tapway
