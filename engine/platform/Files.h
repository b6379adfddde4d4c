#pragma once
// The engine's file layer: every resource read and every user-file read or write goes through here.
//
// Resources are read by resource path ("Levels/World_01/Chapter_01.json": relative, no "..") from one
// backend: a folder on disk (desktop), SDL_RWops (a phone's packaged assets) or memory (tests).
// The folder backend resolves the real path and refuses one that leaves the folder (a symlink out),
// unless it leads into the system's font folders (/usr/share/fonts, /usr/local/share/fonts), where a
// packager links the fonts the system already has; it opens read-only without blocking (a FIFO never hangs)
// and refuses anything that is not a regular file.
//
// User files (the save, the log, reports) are real files in the platform's data directory:
//  - ReadUserFile opens without blocking, refuses anything but a regular file, reads at most `cap`
//    bytes and says which of missing / refused / too large / failed happened (with errno).
//  - WriteUserFileAtomically writes a temporary file of its own beside the target (a fresh name per
//    write, created with O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600), flushes it and renames it over the
//    target: a symlink at either name is never followed, a special file there is refused, and a crash
//    leaves the old file whole.
//  - OpenUserFileForAppend creates or opens with O_NOFOLLOW | O_NONBLOCK and refuses non-regular files.
//  Every user file of the game (the save and its temporary files, the log, the analytics file, reports,
//  replays, exports) is read and written through these.
// Nothing here logs: every failure comes back as text for the caller to report.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// ---- streams --------------------------------------------------------------------------------------

// Bytes read from a resource or a user file, with a known size.
class Stream {
  public:
    virtual ~Stream() = default;
    // Up to `size` bytes; fewer only at the end, or on an error (then failed() and error() tell).
    virtual std::size_t Read(void* into, std::size_t size) = 0;
    // Absolute position; false (and nothing moved) outside 0..Size().
    virtual bool Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Tell() const = 0;
    virtual std::uint64_t Size() const = 0;

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  protected:
    void SetError(std::string text) { error_ = std::move(text); }

  private:
    std::string error_;
};

// A stream over bytes held in memory (shared, so many streams can read one buffer).
std::unique_ptr<Stream> MemoryStream(std::shared_ptr<const std::string> bytes);

// The whole rest of `stream`; nullopt with `error` set when it fails or holds more than `cap` bytes.
std::optional<std::string> ReadAll(Stream& stream, std::size_t cap, std::string* error = nullptr);

// ---- resources ------------------------------------------------------------------------------------

// A relative path inside the resources: not empty, not absolute, no ".." part, no backslash.
bool IsResourcePath(std::string_view path);

class ResourceBackend {
  public:
    virtual ~ResourceBackend() = default;
    // `path` has passed IsResourcePath. Null with `error` set when missing, refused or unreadable.
    virtual std::unique_ptr<Stream> Open(std::string_view path, std::string* error) = 0;
    // A readable file (not a folder) is there.
    virtual bool IsFile(std::string_view path) = 0;
    // The path as messages show it: a path on disk, "memory:Levels/...", "package:Levels/...".
    virtual std::string Describe(std::string_view path) const = 0;
    // The folder on disk behind the backend, empty for one that has none.
    virtual std::string Directory() const { return {}; }
};

// Resources in a folder on disk.
std::unique_ptr<ResourceBackend> DirectoryBackend(std::string root);
// Resources through SDL_RWops: a phone's packaged assets (on a desktop, files under `prefix`).
std::unique_ptr<ResourceBackend> PackageBackend(std::string prefix = {});

// Resources held in memory; remembers every path asked for, so a test can see what was read.
class MemoryBackend final : public ResourceBackend {
  public:
    void Add(std::string path, std::string bytes);
    // Every regular file under `directory`, by its path relative to it; false when there is none.
    bool AddDirectory(const std::string& directory, std::string* error = nullptr);

    std::unique_ptr<Stream> Open(std::string_view path, std::string* error) override;
    bool IsFile(std::string_view path) override;
    std::string Describe(std::string_view path) const override;

    const std::vector<std::string>& opened() const { return opened_; }
    std::size_t size() const { return files_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> files_;
    std::vector<std::string> opened_;
};

// ---- user files -----------------------------------------------------------------------------------

enum class ReadStatus {
    Ok,
    Missing,     // no such file
    NotRegular,  // a folder, FIFO, device or socket: refused
    TooLarge,    // holds more than the cap
    Failed,      // cannot be opened or read (permission, I/O error, too many open files...)
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string data;     // the whole file when Ok
    std::string error;    // a message naming the file, empty when Ok
    int errorNumber = 0;  // errno of an open or read failure
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

// Reads a user file whole (following a symlink to a regular file is fine for reading).
ReadResult ReadUserFile(const std::string& path, std::size_t cap);

// A stream over a regular user file (opened as ReadUserFile does); null with `error` and `status` set.
std::unique_ptr<Stream> OpenUserFile(const std::string& path, std::string* error = nullptr,
                                     ReadStatus* status = nullptr);

// Replaces `path` with `data` as described above; a folder, FIFO, device or socket at `path` is
// refused. `mode` (before the umask) is 0600 for the player's own files. Returns an error message, or
// nothing on success.
std::optional<std::string> WriteUserFileAtomically(const std::string& path, std::string_view data,
                                                   unsigned mode = 0600);

// A user file open for appending (a log): never a symlink, a FIFO or anything but a regular file.
class AppendFile {
  public:
    explicit AppendFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    // Writes all of `text` at the end; false with the reason in `error` (the file stays open).
    bool Append(std::string_view text, std::string* error = nullptr);
    // Bytes in the file: its size when opened and what was appended since.
    std::uint64_t size() const { return size_; }

  private:
    int fd_;
    std::uint64_t size_;
};

// Creates (mode 0600) or opens `path` for appending; null with `error` set for a symlink, a non-regular
// file or a failed open.
std::unique_ptr<AppendFile> OpenUserFileForAppend(const std::string& path, std::string* error = nullptr);

// Creates the folder (and its parents) for user files with mode 0700; false with `error` set.
bool MakeUserDirectory(const std::string& path, std::string* error = nullptr);

}  // namespace engine::files
