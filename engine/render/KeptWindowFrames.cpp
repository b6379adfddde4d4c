/*
 * Finds an X11 visual whose buffer swap copies instead of exchanging, and makes a GL context on
 * it, so the back buffer keeps its frame. AskForVisual must run before the window is made, since
 * it works through an SDL hint, and MakeContext after, since it reads the configuration back from
 * the window. Either may decline, with false or null, and without X11 support both always do.
 */
#include "engine/render/KeptWindowFrames.h"

#include "engine/core/Log.h"

// Xlib's macros (None, True, Status...) come last.
#if TAPWAY_HAS_X11
#include <SDL_syswm.h>
#include <epoxy/glx.h>

#include <cstdio>
#include <cstring>
#endif

namespace engine::kept_frames {

#if TAPWAY_HAS_X11

namespace {

struct X11Window {
    ::Display* display = nullptr;
    Window window = 0;
};

// Gives empty handles for a null window, a failed query or a window of another system, so callers
// need test only the display.
X11Window Handles(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// A failed query gives -1, which matches none of the values compared for equality here.
int Attribute(::Display* display, GLXFBConfig config, int attribute) {
    int value = 0;
    return glXGetFBConfigAttrib(display, config, attribute, &value) == Success ? value : -1;
}

bool CopiesOnSwap(::Display* display, GLXFBConfig config) {
    return Attribute(display, config, GLX_SWAP_METHOD_OML) == GLX_SWAP_COPY_OML &&
           Attribute(display, config, GLX_DOUBLEBUFFER) == True;
}

// Must hold before the swap method is asked for, as the attribute is unknown to a display without
// the extension.
bool HasSwapMethods(::Display* display) {
    return epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_OML_swap_method");
}

// X errors while the context is made (a configuration the server refuses) are caught here instead of
// ending the program through Xlib's default handler.
int xErrors = 0;
int CountError(::Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

}  // namespace

// Borrows a display connection from a hidden window, picks the visual, and sets the hint only when
// one was found. The probe window and the library load are both undone before returning, whatever
// the outcome.
bool AskForVisual() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    // Without a GL library SDL reports the failure when the window is made; GLX calls would end the program.
    if (SDL_GL_LoadLibrary(nullptr) != 0) return false;
    // SDL's own connection, so the display's GL setup is done once: a hidden window lends it.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    const X11Window x = Handles(probe);
    VisualID chosen = 0;
    if (x.display && HasSwapMethods(x.display)) {
        // The sizes are minimums, so deeper buffers or extra features may come back too; the loop
        // below filters them.
        const int wanted[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              GLX_SWAP_METHOD_OML,
                              GLX_SWAP_COPY_OML,
                              None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(x.display, DefaultScreen(x.display), wanted, &count);
        // The plainest match: exactly 24 depth bits, no stencil, accumulation or samples, no caveat;
        // without alpha if there is one.
        int best = -1, bestAlpha = 0;
        for (int i = 0; i < count; ++i) {
            GLXFBConfig c = configs[i];
            if (Attribute(x.display, c, GLX_DEPTH_SIZE) != 24 ||
                Attribute(x.display, c, GLX_STENCIL_SIZE) != 0 ||
                Attribute(x.display, c, GLX_ACCUM_RED_SIZE) != 0 ||
                Attribute(x.display, c, GLX_SAMPLES) > 0 ||
                Attribute(x.display, c, GLX_CONFIG_CAVEAT) != GLX_NONE || !CopiesOnSwap(x.display, c) ||
                Attribute(x.display, c, GLX_VISUAL_ID) <= 0)
                continue;
            const int alpha = Attribute(x.display, c, GLX_ALPHA_SIZE);
            // The first match is taken, then replaced once by the first without alpha: with alpha
            // sizes 8, 0, 0 the second wins.
            if (best < 0 || (bestAlpha > 0 && alpha == 0)) {
                best = i;
                bestAlpha = alpha;
            }
        }
        // Read before the list is freed, since the configuration is reached through it.
        if (best >= 0) chosen = VisualID(Attribute(x.display, configs[best], GLX_VISUAL_ID));
        if (configs) XFree(configs);
    }
    // Goes after the last use of the display handle, which was borrowed through this window.
    if (probe) SDL_DestroyWindow(probe);
    SDL_GL_UnloadLibrary();
    if (!chosen) return false;
    char id[24];
    // Visual 33 becomes 0x21; the longest 64-bit id takes 19 of the 24 bytes with its end mark.
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(chosen));
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
    return true;
}

// Finds the configuration behind the window's visual, makes a core context on it and makes that
// current. Each failure returns null with nothing left allocated; on success the context passes to
// the caller.
SDL_GLContext MakeContext(SDL_Window* window, int major, int minor) {
    const X11Window x = Handles(window);
    if (!x.display ||
        !epoxy_has_glx_extension(x.display, DefaultScreen(x.display), "GLX_ARB_create_context_profile"))
        return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes)) return nullptr;
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    // The context is made on the window's own configuration: the drawable follows the context's.
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(x.display, XScreenNumberOfScreen(attributes.screen), &count);
    GLXFBConfig config = nullptr;
    // Several configurations can share one visual, so the copying swap is tested again and not
    // taken from the visual alone.
    for (int i = 0; i < count && !config; ++i)
        if (Attribute(x.display, configs[i], GLX_VISUAL_ID) == int(visual) &&
            CopiesOnSwap(x.display, configs[i]))
            config = configs[i];
    GLXContext context = nullptr;
    if (config) {
        const int asked[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                             major,
                             GLX_CONTEXT_MINOR_VERSION_ARB,
                             minor,
                             GLX_CONTEXT_PROFILE_MASK_ARB,
                             GLX_CONTEXT_CORE_PROFILE_BIT_ARB,
                             None};
        // X reports errors late. This first sync lets errors of earlier requests reach the old
        // handler, and the one after creation brings in its own errors before that handler
        // returns.
        XSync(x.display, False);
        xErrors = 0;
        auto* previous = XSetErrorHandler(CountError);
        context = glXCreateContextAttribsARB(x.display, config, nullptr, True, asked);
        XSync(x.display, False);
        XSetErrorHandler(previous);
        // A context handle can come back even though the server refused the request, so a counted
        // error discards it.
        if (xErrors && context) {
            glXDestroyContext(x.display, context);
            context = nullptr;
        }
    }
    if (configs) XFree(configs);
    if (!context) return nullptr;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        log::Warning("render: the window's kept-frame context cannot be made current (", SDL_GetError(), ")");
        glXDestroyContext(x.display, context);
        return nullptr;
    }
    return context;
}

#else

bool AskForVisual() { return false; }
SDL_GLContext MakeContext(SDL_Window*, int, int) { return nullptr; }

#endif

}  // namespace engine::kept_frames
