#pragma once
// Size of the drawable area in pixels; the window (or a headless run) sets it.
namespace engine {

struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
