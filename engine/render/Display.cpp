#include "engine/render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GL.h"
#include "engine/render/KeptWindowFrames.h"

namespace engine {

using SteadyClock = std::chrono::steady_clock;

namespace {

// Mesa's software rasterizer starts a thread for every core, and at 60 frames a second each one past the
// first few costs CPU without making a frame come sooner. Only that rasterizer reads the variable, when
// the window and context are made; a count the user set is kept.
void LimitSoftwareRasterizerThreads() {
    constexpr unsigned kThreads = 2;
    if (std::getenv("LP_NUM_THREADS")) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kThreads)).c_str(), 0);
}

}  // namespace

struct Display::Impl {
    VideoOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    int refreshRate = 0;
    int width = 0, height = 0;
    std::string version;
    bool contextLost = false;
    bool intoWindow = false;
    bool keptVisual = false;  // the window was made with a visual whose swap copies
    bool keepsFrame = false;  // and the context is on it: the back buffer holds the last frame
    bool browser = false;     // a web page's canvas: WebGL 2 only, frames called and paced by the browser
    SdlInput events;
    // The zero time point means that no schedule has begun; Pace tests for it.
    SteadyClock::time_point nextFrameAt{};

    // The order matters: the context belongs to the window, and both need the video system. A
    // half-finished Open also ends here, hence the null checks.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool MakeContext(std::string* error) {
        context = keptVisual ? kept_frames::MakeContext(window, 3, 3) : nullptr;
        keepsFrame = context != nullptr;
        if (!context) context = SDL_GL_CreateContext(window);
        if (!context) {
            if (error)
                *error = std::string("cannot create an OpenGL ") + (options.gles ? "ES 3.0" : "3.3") +
                         " context: " + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        version = v ? v : "";
        // A browser shows frames at its animation frames; its swap interval applies to a running main loop.
        if (browser)
            vsync = true;
        else
            vsync = !options.offscreen && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
        return true;
    }

    // A phone may take the context while the game is in the background; SDL then has no current one.
    void CheckContext() {
        // Making the context current again doubles as the test of whether it still works; a
        // pointer that merely matches proves nothing.
        if (SDL_GL_GetCurrentContext() == context && SDL_GL_MakeCurrent(window, context) == 0) return;
        log::Warning("render: the GL context was lost; building it again");
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        std::string error;
        if (!MakeContext(&error)) {
            log::Error("render: ", error);
            return;
        }
        contextLost = true;
    }
};

std::unique_ptr<Display> Display::Open(const VideoOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return nullptr;
    };
    LimitSoftwareRasterizerThreads();
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches are handled as touches; no synthetic mouse from them, no synthetic touch from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The phone's back key arrives as a key (the game routes it) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The window is grouped with the desktop entry of the same id; a class set by the user wins.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start the video system (") + SDL_GetError() +
                    "); use --offscreen without a display, or --headless");
    auto d = std::make_unique<Impl>();
    d->options = options;
    // With no display SDL falls back to its offscreen driver: an invisible window nobody asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.offscreen && driver && std::strcmp(driver, "offscreen") == 0 &&
        !(asked && std::strcmp(asked, "offscreen") == 0))
        return fail("no display to open a window on; use --offscreen or --headless");
    d->options.offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    d->browser = driver && std::strcmp(driver, "emscripten") == 0;
    if (d->browser) d->options.gles = true;
    const bool gles = d->options.gles;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    using Target = VideoOptions::FrameTarget;
    d->intoWindow = options.frameTarget == Target::Window ||
                    (options.frameTarget == Target::Auto && !d->options.offscreen && !options.keepLastFrame);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, d->intoWindow ? 24 : 0);
    // Multisampling of frames drawn into the window is the window's own; our buffer makes its own.
    const bool windowSamples = d->intoWindow && options.msaaSamples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, windowSamples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, windowSamples ? options.msaaSamples : 0);
    // A window that keeps its frame through a swap is drawn into only where a frame changes.
    d->keptVisual = d->intoWindow && !windowSamples && !gles && kept_frames::AskForVisual();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto makeWindow = [&] {
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
    };
    d->window = makeWindow();
    if (d->keptVisual) {
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
        if (!d->window) {
            log::Warning("render: no window with a kept frame (", SDL_GetError(), ")");
            d->keptVisual = false;
            d->window = makeWindow();
        }
    }
    if (!d->window && windowSamples) {
        // No multisampled window here: draw without.
        log::Warning("render: no window with ", options.msaaSamples, "x multisampling (", SDL_GetError(),
                     ")");
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        d->window = makeWindow();
    }
    if (!d->window) return fail(std::string("the window system refused it (") + SDL_GetError() + ")");
    auto display = std::unique_ptr<Display>(new Display(std::move(d)));
    if (!options.iconRgba.empty()) display->SetIcon(options.iconSize, options.iconSize, options.iconRgba);
    Impl& impl = *display->impl_;
    std::string contextError;
    if (!impl.MakeContext(&contextError)) return fail(contextError);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(impl.window, &mode) == 0) impl.refreshRate = mode.refresh_rate;
    display->Refresh();
    return display;
}

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Display::~Display() = default;

void Display::Pump(InputService* input, Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The context is checked before the event is passed on, so that handlers reacting to the
        // return find a working one if it could be made.
        if (e.type == SDL_APP_DIDENTERFOREGROUND || e.type == SDL_RENDER_DEVICE_RESET) impl_->CheckContext();
        impl_->events.Handle(e, input, engine);
    }
}

SdlInput& Display::events() { return impl_->events; }

// The window size and the drawable size differ on high-density screens, for example 800x600
// against 1600x1200. Input gets both so it can convert between them; Screen, width and height use
// the drawable's pixels.
bool Display::Refresh() {
    Impl& d = *impl_;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(d.window, &ww, &wh);
    SDL_GL_GetDrawableSize(d.window, &dw, &dh);
    if (dw <= 0 || dh <= 0) return false;  // minimised
    d.events.SetSizes(ww, wh, dw, dh);
    Screen::SetSize(dw, dh);
    d.width = dw;
    d.height = dh;
    return true;
}

int Display::width() const { return impl_->width; }
int Display::height() const { return impl_->height; }

void Display::StartGamepads() { impl_->events.StartGamepads(); }

void Display::Present() { SDL_GL_SwapWindow(impl_->window); }

void Display::Pace(int framesPerSecond) {
    Impl& d = *impl_;
    if (d.options.offscreen || d.browser || framesPerSecond <= 0 ||
        (d.vsync && d.refreshRate > 0 && framesPerSecond >= d.refreshRate))
        return;
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    const auto now = SteadyClock::now();
    // Deadlines step by whole periods; after a long frame the schedule restarts instead of rushing to catch
    // up.
    if (d.nextFrameAt.time_since_epoch().count() == 0 || now > d.nextFrameAt + period) {
        d.nextFrameAt = now + period;
    } else {
        std::this_thread::sleep_until(d.nextFrameAt);
        d.nextFrameAt += period;
    }
}

bool Display::offscreen() const { return impl_->options.offscreen; }
bool Display::drawsIntoWindow() const { return impl_->intoWindow; }
void Display::DrawIntoOwnBuffer() { impl_->intoWindow = false; }
bool Display::windowKeepsFrame() const { return impl_->keepsFrame; }
bool Display::gles() const { return impl_->options.gles; }
bool Display::vsync() const { return impl_->vsync; }
int Display::refreshRate() const { return impl_->refreshRate; }
const std::string& Display::glVersion() const { return impl_->version; }

bool Display::SetIcon(int width, int height, const std::vector<unsigned char>& rgba) {
    // Four bytes a pixel: a 32x32 icon needs exactly 4096. Multiplying as size_t keeps a large
    // size from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    // The surface borrows the vector's pixels, so rgba must outlive it. SDL makes its own copy for
    // the window, and freeing the surface leaves the vector's memory alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(impl_->window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Display::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

bool Display::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning("render: no ", fullscreen ? "full screen" : "window", " (", SDL_GetError(), ")");
        return false;
    }
    return true;
}

bool Display::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Display::TakeContextLoss() { return std::exchange(impl_->contextLost, false); }

bool Display::ReplaceContext(std::string* error) {
    Impl& d = *impl_;
    // Unbinds the context first, so that the one being deleted is not current. If no new one can
    // be made, the window is left without a context and the flag is not raised.
    SDL_GL_MakeCurrent(d.window, nullptr);
    SDL_GL_DeleteContext(d.context);
    d.context = nullptr;
    if (!d.MakeContext(error)) return false;
    d.contextLost = true;
    return true;
}

}  // namespace engine
