#pragma once
// A window whose back buffer still holds the last frame after it was shown, where the window system
// promises it (GLX's copying swap on an X11 desktop). Into such a window a frame that changes little is
// drawn only where it changes, with nothing to copy. Elsewhere (Wayland, phones, SDL's offscreen driver,
// a display without such configurations) both calls do nothing and SDL makes the window and context as
// usual.
#include <SDL.h>

namespace engine::kept_frames {

// Before the window is made: asks SDL to make the next window with the visual of a double-buffered,
// 8-bit RGB configuration with a 24-bit depth buffer, no multisampling and a copying swap. False when the
// video driver is not X11 or the display has no such configuration (SDL then chooses the visual).
bool AskForVisual();

// After the window is made with that visual: a desktop GL core context of `major`.`minor` on the
// window's own configuration, made current. Null when the window's configuration does not copy on a
// swap or the context cannot be made; the caller then makes SDL's context.
SDL_GLContext MakeContext(SDL_Window* window, int major, int minor);

}  // namespace engine::kept_frames
