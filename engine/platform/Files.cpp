/*
 * Implements resource and user-file access on POSIX calls. Reads from disk pass through
 * OpenRegular, which yields an owned descriptor only for a regular file; that descriptor then
 * feeds either a FileStream or a whole read into memory. The folder backend first resolves a
 * resource to its real path and checks where it leads, while the memory backend serves shared
 * buffers. Replacing a file goes through a temporary neighbour and a rename, and appending keeps
 * one descriptor open. Failures come back as text or a status, so errno has to be captured before
 * another call can change it.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/platform/SizedStream.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

std::string Reason(int error) { return std::strerror(error); }

// Sole owner of a file descriptor, with -1 meaning none. Declaring the moves removes the copies,
// so two objects can't close the same number.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        // Without this test a self-move would close the descriptor and then keep its stale number.
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    // Gives the number up without closing it; whoever takes it must close it.
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Opens for reading without blocking on a FIFO, then insists on a regular file.
struct OpenedFile {
    // Holds a descriptor only when status is Ok; after a failure it stays at -1.
    Descriptor fd;
    std::uint64_t size = 0;
    ReadStatus status = ReadStatus::Failed;
    std::string error;
    int errorNumber = 0;
};

// `path` is what gets opened, `shownAs` only appears in messages, so a resource can be opened by
// its real path and still be reported under the name asked for.
OpenedFile OpenRegular(const std::string& path, int extraFlags, const std::string& shownAs) {
    OpenedFile out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
    if (fd < 0) {
        out.errorNumber = errno;
        out.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        // With O_NOFOLLOW, ELOOP means the last part is a symlink, which counts as refused.
        // Without that flag it is a chain of links that can't be followed, and stays Failed.
        if (errno == ELOOP && (extraFlags & O_NOFOLLOW)) out.status = ReadStatus::NotRegular;
        out.error = out.status == ReadStatus::Missing ? shownAs + " not found"
                                                      : "cannot open " + shownAs + ": " + Reason(errno);
        return out;
    }
    // Owns the descriptor from here on, so the early returns below close it.
    Descriptor descriptor(fd);
    struct stat info {};
    // Examines the opened file rather than its name, so the answer holds even if the name is
    // pointed elsewhere meanwhile.
    if (::fstat(fd, &info) != 0) {
        out.errorNumber = errno;
        out.error = "cannot read " + shownAs + ": " + Reason(errno);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = ReadStatus::NotRegular;
        out.error = shownAs + " is " + KindOf(info.st_mode) + ", not a file";
        return out;
    }
    // Reads of a regular file never block anyway; clear the flag so nothing sees EAGAIN.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.fd = std::move(descriptor);
    out.size = static_cast<std::uint64_t>(info.st_size);
    out.status = ReadStatus::Ok;
    return out;
}

class FileStream final : public SizedStream {
  public:
    FileStream(int fd, std::uint64_t size, std::string name) : SizedStream(size, std::move(name)), fd_(fd) {}

  private:
    // Returns 0 both at the end and on an error; only the error also calls SetError, which is how
    // failed() tells them apart. A read interrupted by a signal is tried again.
    std::size_t ReadChunk(char* into, std::size_t size) override {
        for (;;) {
            // pread takes the offset from the stream's own position and leaves the descriptor's
            // offset alone, so no lseek is needed after a seek.
            const ssize_t got = ::pread(fd_.get(), into, size, static_cast<off_t>(position()));
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno == EINTR) continue;
            SetError("cannot read " + name() + ": " + Reason(errno));
            return 0;
        }
    }

    Descriptor fd_;
};

class BytesStream final : public Stream {
  public:
    explicit BytesStream(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    std::size_t Read(void* into, std::size_t size) override {
        // Seek and Read keep position_ within the size, so the subtraction can't wrap. With 10
        // bytes and position 8, a request for 5 copies 2.
        const std::size_t n = std::min<std::size_t>(size, bytes_->size() - position_);
        std::memcpy(into, bytes_->data() + position_, n);
        position_ += n;
        return n;
    }
    bool Seek(std::uint64_t position) override {
        if (position > bytes_->size()) return false;
        position_ = static_cast<std::size_t>(position);
        return true;
    }
    std::uint64_t Tell() const override { return position_; }
    std::uint64_t Size() const override { return bytes_->size(); }

  private:
    std::shared_ptr<const std::string> bytes_;
    std::size_t position_ = 0;
};

// Both paths must already be resolved. The '/' test stops a mere common prefix from matching: for
// root "/data/res", "/data/res/a" is inside, "/data/resold/a" is not, and neither is the root
// itself.
bool Inside(const std::string& real, const std::string& root) {
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

// A packager may replace the bundled fonts by links to the system's own copies: these folders are
// the only places outside the resource folder that a resource may lead to.
constexpr const char* kSystemFontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

bool InSystemFontFolder(const std::string& real) {
    // Resolved once, at the first call, because the paths compared with them are real paths too. A
    // folder that can't be resolved then is left out for the rest of the run.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> out;
        for (const char* folder : kSystemFontFolders) {
            if (char* r = ::realpath(folder, nullptr)) {
                out.emplace_back(r);
                std::free(r);
            }
        }
        return out;
    }();
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return Inside(real, f); });
}

class DirectoryResources final : public ResourceBackend {
  public:
    // Drops trailing slashes so that Describe adds exactly one, but keeps a lone "/".
    explicit DirectoryResources(std::string root) : root_(std::move(root)) {
        while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    }

    std::unique_ptr<Stream> Open(std::string_view path, std::string* error) override {
        const std::string full = Describe(path);
        std::string real;
        if (!Resolve(path, real, error)) return nullptr;
        // The last part is already resolved, so a symlink swapped in now is refused.
        OpenedFile file = OpenRegular(real, O_NOFOLLOW, full);
        if (file.status != ReadStatus::Ok) {
            if (error) *error = file.error;
            return nullptr;
        }
        const std::uint64_t size = file.size;
        // The stream takes over the descriptor and closes it when destroyed.
        return std::make_unique<FileStream>(file.fd.release(), size, full);
    }

    // Uses the same Resolve as Open, so a file that Open would refuse for its location is reported
    // as absent.
    bool IsFile(std::string_view path) override {
        std::string real;
        struct stat info {};
        return Resolve(path, real, nullptr) && ::stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    std::string Describe(std::string_view path) const override { return root_ + "/" + std::string(path); }
    std::string Directory() const override { return root_; }

  private:
    // The real path of a resource, refused when it lies outside the real resource folder.
    bool Resolve(std::string_view path, std::string& real, std::string* error) {
        const std::string full = Describe(path);
        // The real root is kept after the first success. A failure leaves it empty, so the next
        // call tries again.
        if (realRoot_.empty()) {
            char* r = ::realpath(root_.c_str(), nullptr);
            if (!r) {
                if (error) *error = "resource folder " + root_ + " not found: " + Reason(errno);
                return false;
            }
            realRoot_ = r;
            std::free(r);
        }
        char* r = ::realpath(full.c_str(), nullptr);
        if (!r) {
            if (error)
                *error = errno == ENOENT ? full + " not found" : "cannot open " + full + ": " + Reason(errno);
            return false;
        }
        real = r;
        std::free(r);
        // The root "/" needs its own case: Inside looks for a slash right after the root, and for
        // "/etc" that character is 'e'.
        if (!Inside(real, realRoot_) && realRoot_ != "/" && !InSystemFontFolder(real)) {
            if (error) *error = full + " leads out of the resource folder (to " + real + "): refused";
            return false;
        }
        return true;
    }

    std::string root_;
    std::string realRoot_;
};

// Atomic, so threads writing at the same time draw different numbers.
std::atomic<unsigned> temporaryCounter{0};

// The suffix goes on the full path, which keeps the temporary in the target's folder: rename can't
// cross file systems. The process id separates processes and the counter separates writes within
// one.
std::string TemporaryNameFor(const std::string& path) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter.fetch_add(1)) +
           "-" + std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
}

// write may take only part of the data, so the rest is offered again: if 4 of 10 bytes go out, the
// next call gets 6. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::unique_ptr<Stream> MemoryStream(std::shared_ptr<const std::string> bytes) {
    // A null buffer reads as an empty stream, so BytesStream can dereference its pointer
    // unchecked.
    if (!bytes) bytes = std::make_shared<const std::string>();
    return std::make_unique<BytesStream>(std::move(bytes));
}

std::optional<std::string> ReadAll(Stream& stream, std::size_t cap, std::string* error) {
    // Counts from the current position: size 100 at position 30 leaves 70. The min gives 0 instead
    // of wrapping if the position is past the end.
    const std::uint64_t left = stream.Size() - std::min(stream.Size(), stream.Tell());
    if (left > cap) {
        if (error)
            *error =
                "holds " + std::to_string(left) + " bytes, more than the " + std::to_string(cap) + " allowed";
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(left), '\0');
    // One call is enough, since Read comes back short only at the end or on an error.
    const std::size_t got = stream.Read(out.data(), out.size());
    if (stream.failed()) {
        if (error) *error = stream.error();
        return std::nullopt;
    }
    out.resize(got);
    return out;
}

bool IsResourcePath(std::string_view path) {
    // A NUL is refused because the path later goes to C functions, which would stop reading there.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    const fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole parts: "a/../b" is refused, while "a..b/c" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::unique_ptr<ResourceBackend> DirectoryBackend(std::string root) {
    return std::make_unique<DirectoryResources>(std::move(root));
}

// ---- memory backend -------------------------------------------------------------------------------

void MemoryBackend::Add(std::string path, std::string bytes) {
    // Adding a path again replaces its buffer; streams already open keep the old one alive through
    // their shared pointer.
    files_[std::move(path)] = std::make_shared<const std::string>(std::move(bytes));
}

// Stops at the first file that can't be read, and the files added before it stay. The cap is 2^30
// bytes per file.
bool MemoryBackend::AddDirectory(const std::string& directory, std::string* error) {
    std::error_code ec;
    std::size_t added = 0;
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        ReadResult file = ReadUserFile(it->path().string(), std::size_t(1) << 30);
        if (!file) {
            if (error) *error = file.error;
            return false;
        }
        // The key is the path below `directory` with forward slashes: "/data/res/Levels/a.json"
        // under "/data/res" becomes "Levels/a.json", the form Open looks up.
        Add(it->path().lexically_relative(directory).generic_string(), std::move(file.data));
        ++added;
    }
    if (ec || added == 0) {
        if (error) *error = "no files under " + directory + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

std::unique_ptr<Stream> MemoryBackend::Open(std::string_view path, std::string* error) {
    // Recorded before the lookup, so paths that turn out missing are listed too. IsFile records
    // nothing.
    opened_.emplace_back(path);
    const auto it = files_.find(path);
    if (it == files_.end()) {
        if (error) *error = Describe(path) + " not found";
        return nullptr;
    }
    return MemoryStream(it->second);
}

bool MemoryBackend::IsFile(std::string_view path) { return files_.find(path) != files_.end(); }

std::string MemoryBackend::Describe(std::string_view path) const { return "memory:" + std::string(path); }

// ---- user files -----------------------------------------------------------------------------------

ReadResult ReadUserFile(const std::string& path, std::size_t cap) {
    ReadResult result;
    OpenedFile file = OpenRegular(path, 0, path);
    result.status = file.status;
    result.errorNumber = file.errorNumber;
    if (file.status != ReadStatus::Ok) {
        result.error = file.error;
        return result;
    }
    // Read one byte past the cap: a file that grew since fstat is caught too.
    std::string data;
    // With cap 100, a 500-byte file gets a 101-byte buffer; filling it proves the file too large
    // without reading the rest. A 40-byte file gets 41.
    data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.size, cap) + 1));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(file.fd.get(), data.data() + done, data.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Failed;
            result.errorNumber = errno;
            result.error = "cannot read " + path + ": " + Reason(errno);
            return result;
        }
        // The usual way out: the spare byte leaves room for one more read, which returns 0 at the
        // end of the file.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > cap) {
        result.status = ReadStatus::TooLarge;
        result.error = path + " is larger than " + std::to_string(cap) + " bytes: refused";
        return result;
    }
    data.resize(done);
    result.data = std::move(data);
    result.status = ReadStatus::Ok;
    return result;
}

// Sets no cap, unlike ReadUserFile; a caller that wants one can pass the stream to ReadAll.
// `status` is filled on success as well.
std::unique_ptr<Stream> OpenUserFile(const std::string& path, std::string* error, ReadStatus* status) {
    OpenedFile file = OpenRegular(path, 0, path);
    if (status) *status = file.status;
    if (file.status != ReadStatus::Ok) {
        if (error) *error = file.error;
        return nullptr;
    }
    const std::uint64_t size = file.size;
    return std::make_unique<FileStream>(file.fd.release(), size, path);
}

std::optional<std::string> WriteUserFileAtomically(const std::string& path, std::string_view data,
                                                   unsigned mode) {
    // A folder, FIFO or device at the name is something else's: never replaced.
    struct stat there {};
    // lstat looks at a symlink itself, so a link passes here and is later replaced by the rename.
    // When nothing is there lstat fails and the write goes ahead.
    if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode))
        return path + " is " + KindOf(there.st_mode) + ", not a file";
    std::string temporary;
    int fd = -1;
    // Only a name already taken is worth another try, with a fresh name each time. Other errors
    // end the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return "cannot create " + temporary + ": " + Reason(errno);
    Descriptor file(fd);
    const auto fail = [&](const std::string& what) {
        // Saved first, because unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return what + " " + temporary + ": " + Reason(error);
    };
    if (!WriteAll(file.get(), data)) return fail("cannot write");
    // Must come before the rename, or a crash could leave the new name on data that never reached
    // the disk.
    if (::fsync(file.get()) != 0) return fail("cannot flush");
    // Closed by hand so that a late write error is seen; release() keeps the destructor from
    // closing it a second time.
    if (::close(file.release()) != 0) return fail("cannot close");
    // rename replaces a symlink at `path` itself; it never writes through it.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return "cannot replace " + path + ": " + Reason(error);
    }
    return std::nullopt;
}

// Owns the descriptor handed to the constructor; copying is deleted in the class, so it is closed
// once.
AppendFile::~AppendFile() { ::close(fd_); }

bool AppendFile::Append(std::string_view text, std::string* error) {
    if (!WriteAll(fd_, text)) {
        if (error) *error = Reason(errno);
        return false;
    }
    size_ += text.size();
    return true;
}

std::unique_ptr<AppendFile> OpenUserFileForAppend(const std::string& path, std::string* error) {
    // O_APPEND puts each write at the current end of the file. O_NONBLOCK makes a FIFO without a
    // reader fail with ENXIO instead of waiting, and O_NOCTTY keeps a terminal from becoming the
    // controlling one. Mode 0600 matters only when the file is created.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        if (error)
            *error = errno == ELOOP   ? "cannot open " + path + ": it is a symlink"
                     : errno == ENXIO ? path + " is a FIFO, not a file"  // with no reader
                                      : "cannot open " + path + ": " + Reason(errno);
        return nullptr;
    }
    Descriptor file(fd);
    struct stat info {};
    // Still needed after the ENXIO case: a FIFO that has a reader opens normally and is caught
    // here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error) *error = "cannot open " + path + ": " + KindOf(info.st_mode) + ", not a file";
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size at opening is where AppendFile starts counting.
    return std::make_unique<AppendFile>(file.release(), static_cast<std::uint64_t>(info.st_size));
}

bool MakeUserDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::path partial;
    for (const auto& part : fs::path(path)) {
        // Grows the path one part at a time: "/a/b" tries "/", "/a", then "/a/b". Folders that
        // already exist are accepted and keep their mode.
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create " + partial.string() + ": " + Reason(errno);
            return false;
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the final path is
    // checked to be a folder.
    if (!fs::is_directory(path, ec)) {
        if (error) *error = path + " is not a directory";
        return false;
    }
    return true;
}

// ---- directory lock -------------------------------------------------------------------------------

}  // namespace engine::files
