#pragma once
// Chooses and starts the renderer: the null renderer for headless runs, otherwise an SDL window with an
// OpenGL 3.3 core (or OpenGL ES 3.0) context, on a display or on SDL's offscreen driver.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct VideoOptions {
    bool headless = true;
    bool offscreen = false;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    int targetFrameRate = 60;  // <= 0: no limit; a Platform service's rate wins; offscreen runs never wait
    std::string title = "Tapway";
    // The desktop id the window is grouped under (its X11 class, its Wayland app id); empty: the
    // program's name.
    std::string appId;
    // The window's icon: `iconSize` x `iconSize` RGBA pixels, top row first; empty: the system's.
    std::vector<std::uint8_t> iconRgba;
    int iconSize = 0;
    bool gles = false;  // ask for OpenGL ES 3.0 (the phone's API) instead of desktop GL
    // Multisample anti-aliasing of the frame: samples per pixel, 0 or 1 for none (capped by the driver),
    // or kAutoSamples for the engine's choice by the renderer (Antialiasing.h).
    int msaaSamples = 0;
    // Also write a PNG every N rendered frames into `screenshotDir` (frame_000120.png); 0: never.
    int screenshotEvery = 0;
    std::string screenshotDir;
    // Where frames are drawn. Auto: into the window's own buffer (nothing to copy), except off-screen and
    // with `keepLastFrame`, where a buffer of our own holds each frame, copied to the window, so it can be
    // read back after it was shown.
    enum class FrameTarget { Auto, Window, OwnBuffer };
    FrameTarget frameTarget = FrameTarget::Auto;
    bool keepLastFrame = false;  // a screenshot of the last frame will be asked for at the end
};

// Adds the renderer to `engine` as a service, exposed as Renderer, and sets the screen size. A window's
// events go to the engine's InputService (looked up here; add it first) and to its focus, pause and quit
// notifications. The window's renderer limits the frame rate in its EndFrame. False with `error` when no
// window or GL context can be made.
bool StartVideo(Engine& engine, const VideoOptions& options, std::string* error);

}  // namespace engine
