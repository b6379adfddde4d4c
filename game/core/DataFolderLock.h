#pragma once

#include <string>

namespace tapway {

// An advisory lock on a data folder, held for the life of the process: one game at a time writes the
// save, the log and the analytics file of a folder. A second game on the same folder refuses to start.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "tapway.lock";

    enum class Result { Locked, HeldByAnother, Failed };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `directory` without waiting. A lock file that is not a regular file of this user
    // (a symlink, a FIFO, another user's file) is replaced; in a read-only folder the lock is taken on a
    // read-only descriptor. `message` says why it failed (for HeldByAnother, which process holds it,
    // when known); a failed lock must stop the game as a held one does.
    Result Acquire(const std::string& directory, std::string& message);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    Result Take(int fd, bool writable, const std::string& directory, std::string& message);

    int fd_ = -1;
};

}  // namespace tapway
