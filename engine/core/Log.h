#pragma once
// Engine log: information, warning and error lines to stderr and, once opened, a log file.
#include <sstream>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view text);
// Opens (appends to) a log file; lines keep going to stderr too. The file must be a regular file (a
// symlink is not followed, a FIFO never blocks); past `rotateBytes` it becomes NAME.1.EXT, replacing
// the older copy. False, with the reason in `error`, when it cannot be opened.
inline constexpr unsigned long kDefaultRotateBytes = 1ul << 20;
bool OpenFile(const std::string& path, std::string* error = nullptr,
              unsigned long rotateBytes = kDefaultRotateBytes);
// The name an old log gets: "dir/tapway.log" -> "dir/tapway.1.log".
std::string RotatedPath(const std::string& path);
void CloseFile();
// Quiet stderr (tests); the file still receives everything.
void SetEchoToStderr(bool echo);
// Lets a test watch the log.
using Listener = void (*)(Level, std::string_view, void* user);
void SetListener(Listener listener, void* user);

template <class... Args>
std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

template <class... Args>
void Info(const Args&... args) {
    Write(Level::Info, Concat(args...));
}
template <class... Args>
void Warning(const Args&... args) {
    Write(Level::Warning, Concat(args...));
}
template <class... Args>
void Error(const Args&... args) {
    Write(Level::Error, Concat(args...));
}

}  // namespace engine::log
