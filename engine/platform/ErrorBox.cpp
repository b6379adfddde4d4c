/*
 * Breaks a failure message into short lines, shows it in SDL's message box, and tests whether a
 * terminal is attached.
 */
#include "engine/platform/ErrorBox.h"

#include <SDL.h>
#include <unistd.h>

namespace engine {

std::string WrapForErrorBox(const std::string& message, std::size_t width) {
    std::string out, line, word;
    // Ends the line first when the word would overflow it: at width 7, "aa bbb cc" breaks after
    // "aa bbb", as 6 + 1 + 2 exceeds 7. Repeated spaces collapse, because an empty word is
    // ignored.
    auto flushWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : message) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                out += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    // The last word has no separator behind it to flush it.
    flushWord();
    return out + line;
}

bool ShowErrorBox(const std::string& title, const std::string& message) {
    // The X11 box draws each line as it is, however wide.
    const std::string text = WrapForErrorBox(message, 64);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool StartedFromTerminal() { return isatty(STDIN_FILENO) == 1 || isatty(STDERR_FILENO) == 1; }

}  // namespace engine
