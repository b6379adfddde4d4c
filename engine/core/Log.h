#pragma once
// Engine log: information, warning and error lines to stderr and, once opened, a log file.
#include <sstream>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view text);
// Opens (appends to) a log file; lines keep going to stderr too.
bool OpenFile(const std::string& path);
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
