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

    // Takes the lock of `directory` without waiting. `message` says why it failed (for HeldByAnother,
    // which process holds it, when known).
    Result Acquire(const std::string& directory, std::string& message);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace tapway
