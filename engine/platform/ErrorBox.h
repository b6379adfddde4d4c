#pragma once
// A failure the player must see even when the game was started from a desktop menu, where nobody reads
// standard error: SDL's simple message box. SDL stays inside.
#include <cstddef>
#include <string>

namespace engine {

// Shows `message` in an error box titled `title` and waits until it is closed; false when no window
// system can show one (no display, a headless machine).
bool ShowErrorBox(const std::string& title, const std::string& message);
// `message` broken into lines of at most `width` characters at its spaces (a longer word keeps a line).
std::string WrapForErrorBox(const std::string& message, std::size_t width);

// Standard input or standard error is a terminal: someone started the game from a shell and reads it.
bool StartedFromTerminal();

}  // namespace engine
