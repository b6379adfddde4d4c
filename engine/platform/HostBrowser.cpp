#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"

namespace engine::host {
namespace {

struct FrameLoop {
    Engine* engine = nullptr;
    long long maxFrames = -1;
    long long frames = 0;
    std::function<void(long long)> finished;
    bool hidden = false;
};

// The one running game of the page; it lives as long as the page.
FrameLoop* g_loop = nullptr;

void Step(void* arg) {
    FrameLoop& loop = *static_cast<FrameLoop*>(arg);
    if (loop.engine->quitRequested() || (loop.maxFrames >= 0 && loop.frames >= loop.maxFrames)) {
        emscripten_cancel_main_loop();
        if (auto finished = std::exchange(loop.finished, nullptr)) finished(loop.frames);
        return;
    }
    loop.engine->Frame();
    ++loop.frames;
}

// A hidden page gets no frames until it is shown again, and may never be: the game pauses and saves
// now, as a desktop window's focus loss makes it, and the save is copied to lasting storage.
void PageHidden() {
    if (!g_loop || g_loop->hidden) return;
    g_loop->hidden = true;
    log::Info("page hidden: pausing and saving");
    g_loop->engine->NotifyFocus(false);
    g_loop->engine->NotifyPause(true);
    // A page being unloaded runs no later callback: the copy to IndexedDB is asked for here and now.
    EM_ASM({
        if (Module['tapwayPersistNow']) Module['tapwayPersistNow']();
    });
}

void PageShown() {
    if (!g_loop || !g_loop->hidden) return;
    g_loop->hidden = false;
    g_loop->engine->NotifyPause(false);
    g_loop->engine->NotifyFocus(true);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden)
        PageHidden();
    else
        PageShown();
    return EM_FALSE;
}

}  // namespace

void RunFrames(Engine& engine, long long maxFrames, std::function<void(long long)> finished) {
    g_loop = new FrameLoop{&engine, maxFrames, 0, std::move(finished)};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // The page's own pagehide (a reload, a closed tab) ends here too.
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module['_tapway_page_hidden'](); });
    });
    // Frames at the browser's animation frames; the call does not return into the caller's stack.
    emscripten_set_main_loop_arg(Step, g_loop, 0, EM_TRUE);
}

void PersistUserFiles() {
    EM_ASM({
        if (Module['tapwayPersist']) Module['tapwayPersist']();
    });
}

bool HostCallsFrames() { return true; }

// Called by the page's pagehide listener.
extern "C" EMSCRIPTEN_KEEPALIVE void tapway_page_hidden() { PageHidden(); }

}  // namespace engine::host
