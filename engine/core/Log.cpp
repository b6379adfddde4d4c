#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>

namespace engine::log {
namespace {
FILE* g_file = nullptr;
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
}  // namespace

void Write(Level level, std::string_view text) {
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (g_file) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        std::fprintf(g_file, "%s [%s] %.*s\n", stamp, LevelName(level), int(text.size()), text.data());
        std::fflush(g_file);
    }
    if (g_listener) g_listener(level, text, g_listenerUser);
}

bool OpenFile(const std::string& path) {
    CloseFile();
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void CloseFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void SetEchoToStderr(bool echo) { g_echo = echo; }

void SetListener(Listener listener, void* user) {
    g_listener = listener;
    g_listenerUser = user;
}

}  // namespace engine::log
