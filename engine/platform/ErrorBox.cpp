#include "engine/platform/ErrorBox.h"

#include <SDL.h>
#include <unistd.h>

namespace engine {

bool ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

bool StartedFromTerminal() { return isatty(STDIN_FILENO) == 1 || isatty(STDERR_FILENO) == 1; }

}  // namespace engine
