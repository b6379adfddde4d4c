/*
 * Sends each message to stderr, to the open log file and to the listener, whichever of them are
 * set. Write checks before each append whether the line would overfill the file, and if so the
 * file is renamed and a new one opened under the old path. A rotation that fails reports it
 * through Write itself, so the two functions call each other.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/platform/Files.h"

namespace engine::log {
namespace {
std::unique_ptr<files::AppendFile> g_file;
std::string g_path;
unsigned long g_rotateBytes = kDefaultRotateBytes;
std::uint64_t g_sinceFailedRotation = 0;  // the size at a failed rotation: the next try waits a full file
// Set while a rotation reports its own failure, so that the nested Write skips RotateIfFull
// instead of recursing.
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

// Files of the file layer: never a symlink followed, never a FIFO waited on; only a regular file is taken.
void RotateIfFull(size_t nextLine) {
    // The first size test keeps the unsigned subtraction below from wrapping and leaves an empty
    // file alone, however long the line. With a limit of 1000 and 950 bytes written, a 50-byte
    // line still fits and a 51-byte one rotates.
    if (!g_file || g_file->size() <= g_sinceFailedRotation ||
        g_file->size() - g_sinceFailedRotation + nextLine <= g_rotateBytes)
        return;
    const std::string rotated = RotatedPath(g_path);
    // rename replaces a symlink at the old copy's name; it never writes through it.
    if (::rename(g_path.c_str(), rotated.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        g_sinceFailedRotation = g_file->size();  // keep appending; try again after another full file
        g_rotating = true;
        Write(Level::Error, "Log: cannot rename " + g_path + " to " + rotated + ": " + reason);
        g_rotating = false;
        return;
    }
    std::string error;
    g_sinceFailedRotation = 0;
    g_file = files::OpenUserFileForAppend(g_path, &error);
    if (!g_file) {
        g_rotating = true;
        // `g_file` is null by now, so this message reaches only stderr and the listener.
        Write(Level::Error, "Log: " + error + "; the log file is closed");
        g_rotating = false;
    }
}
}  // namespace

std::string RotatedPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot in a directory name or at the start of the file name begins no extension. Without a
    // slash, `slash + 1` wraps to 0, so ".log" still becomes ".log.1".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + ".1";
    return path.substr(0, dot) + ".1" + path.substr(dot);
}

void Write(Level level, std::string_view text) {
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (g_file) {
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
        // Tested again because the rotation may have just closed the file.
        if (g_file) g_file->Append(line);
    }
    if (g_listener) g_listener(level, text, g_listenerUser);
}

bool OpenFile(const std::string& path, std::string* error, unsigned long rotateBytes) {
    // The old log is closed first, so a failed open leaves no log file at all.
    CloseFile();
    g_file = files::OpenUserFileForAppend(path, error);
    if (!g_file) return false;
    g_path = path;
    g_rotateBytes = rotateBytes;
    return true;
}

void CloseFile() {
    g_file.reset();
    g_sinceFailedRotation = 0;
}

void SetEchoToStderr(bool echo) { g_echo = echo; }

void SetListener(Listener listener, void* user) {
    g_listener = listener;
    g_listenerUser = user;
}

}  // namespace engine::log
