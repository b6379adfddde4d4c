/*
 * Sends each log line to stderr, to an open log file and to a listener, and renames the file once
 * it is full. Write builds a stamped line, lets RotateIfFull move a full file aside, then appends
 * and counts the bytes. Rotation reports its own failures through Write, so g_rotating keeps the
 * two from calling each other endlessly. The descriptor, path and byte count are shared state that
 * opening, closing and rotating must keep in step.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine::log {
namespace {
int g_file = -1;
std::string g_path;
unsigned long g_rotateBytes = kDefaultRotateBytes;
unsigned long g_fileBytes = 0;
bool g_rotating = false;
bool g_echo = true;
Listener g_listener = nullptr;
void* g_listenerUser = nullptr;

const char* LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

// Never follows a symlink and never waits on a FIFO; only a regular file is taken.
int OpenRegular(const std::string& path, std::string* error) {
    // O_NONBLOCK makes a FIFO without a reader fail at once; one that has a reader opens, and the
    // fstat check below rejects it.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) *error = path + " is not a regular file";
        return -1;
    }
    g_fileBytes = static_cast<unsigned long>(info.st_size);
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    // write may take only part of the text, so the loop resumes after the bytes done. An
    // interrupted call is retried; another error gives up, perhaps with half a line written.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void RotateIfFull(size_t nextLine) {
    // An empty file is not rotated, so a line longer than the limit still gets written. With a
    // limit of 100 and 90 bytes held, a 10-byte line fits and an 11-byte line rotates.
    if (g_file < 0 || g_fileBytes == 0 || g_fileBytes + nextLine <= g_rotateBytes) return;
    const std::string rotated = RotatedPath(g_path);
    // rename replaces a symlink at the old copy's name; it never writes through it.
    if (::rename(g_path.c_str(), rotated.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        g_fileBytes = 0;  // keep appending; try again after another full file
        g_rotating = true;
        Write(Level::Error, "Log: cannot rename " + g_path + " to " + rotated + ": " + reason);
        g_rotating = false;
        return;
    }
    std::string error;
    // The old descriptor still points at the renamed file, so the name is opened afresh; this also
    // resets g_fileBytes to the new file's size.
    const int fd = OpenRegular(g_path, &error);
    ::close(g_file);
    g_file = fd;
    if (fd < 0) {
        g_rotating = true;
        Write(Level::Error, "Log: " + error + "; the log file is closed");
        g_rotating = false;
    }
}
}  // namespace

std::string RotatedPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Without a slash, slash + 1 wraps to 0, so the last test catches a leading dot either way:
    // ".log" becomes ".log.1". A dot in a directory does not count: "a.b/log" becomes "a.b/log.1".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + ".1";
    return path.substr(0, dot) + ".1" + path.substr(dot);
}

void Write(Level level, std::string_view text) {
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (g_file >= 0) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        std::string line = stamp;
        line += " [";
        line += LevelName(level);
        line += "] ";
        line += text;
        line += '\n';
        if (!g_rotating) RotateIfFull(line.size());
        // Rotation may just have closed the file, hence the second test of g_file.
        if (g_file >= 0 && WriteAll(g_file, line)) g_fileBytes += line.size();
    }
    if (g_listener) g_listener(level, text, g_listenerUser);
}

bool OpenFile(const std::string& path, std::string* error, unsigned long rotateBytes) {
    // Closing first means a failed open leaves no log file at all, not the previous one.
    CloseFile();
    g_file = OpenRegular(path, error);
    if (g_file < 0) return false;
    g_path = path;
    g_rotateBytes = rotateBytes;
    return true;
}

void CloseFile() {
    if (g_file >= 0) ::close(g_file);
    g_file = -1;
    g_fileBytes = 0;
}

void SetEchoToStderr(bool echo) { g_echo = echo; }

void SetListener(Listener listener, void* user) {
    g_listener = listener;
    g_listenerUser = user;
}

}  // namespace engine::log
