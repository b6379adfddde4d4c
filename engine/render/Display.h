#pragma once
// The window and its GL context: opening them, vsync and frame pacing, the event pump, the window's icon
// and the application's name, the phone's back key, and the GL context a phone may take away while the
// game is in the background. SDL stays inside.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSetup.h"

namespace engine {

class Engine;
class InputService;
class SdlInput;

class Display {
  public:
    // Null with `error` when no window or context can be made.
    static std::unique_ptr<Display> Open(const VideoOptions& options, std::string* error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Game controllers: their events are only sent once this has run (a window that takes input).
    void StartGamepads();
    // Handles every pending window event: input to `input` (null: dropped), notifications to `engine`.
    void Pump(InputService* input, Engine& engine);
    SdlInput& events();
    // Reads the window's and the drawable's sizes and passes them on to input and Screen; false while
    // the window is minimised (the sizes are then left as they were).
    bool Refresh();
    int width() const;  // drawable pixels
    int height() const;

    void Present();
    // Waits for the next frame's slot at `framesPerSecond` (<= 0: no limit); never under vsync at or
    // above the display's rate, never off-screen.
    void Pace(int framesPerSecond);

    bool offscreen() const;
    // Frames go straight into the window's buffer (which has a depth buffer), not into one of our own.
    bool drawsIntoWindow() const;
    // From now on frames go into a buffer of the renderer's own, copied into the window.
    void DrawIntoOwnBuffer();
    // And the window's back buffer still holds the last frame after it was shown.
    bool windowKeepsFrame() const;
    bool gles() const;
    bool vsync() const;
    int refreshRate() const;
    const std::string& glVersion() const;

    // The window's icon from straight RGBA rows, top row first (VideoOptions sets the first); false when
    // the pixels do not match the size or SDL refuses them.
    bool SetIcon(int width, int height, const std::vector<unsigned char>& rgba);
    void SetTitle(const std::string& title);
    // Desktop full screen (the desktop's own resolution) or a window; false when SDL refuses.
    bool SetFullscreen(bool fullscreen);
    bool fullscreen() const;

    // True once after the GL context was lost and a new one made: whatever the GPU held must be built
    // again.
    bool TakeContextLoss();
    // Drops the context and makes a new one, as a phone may do to a game in the background.
    bool ReplaceContext(std::string* error);

  private:
    struct Impl;
    explicit Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
