#pragma once
// What differs when the game runs inside a host that owns the frame loop (a web page) instead of being
// a process of its own: who calls the frames, and how written user files are made to last. One
// implementation per target, chosen by the build: HostDesktop.cpp or HostBrowser.cpp.
#include <functional>

namespace engine {
class Engine;

namespace host {

// Runs the engine's frames until it quits or `maxFrames` (<0: no limit) have run, then `finished` with
// the frames run. A desktop loops here and returns after `finished`; a browser calls one frame per
// animation frame, so this returns at once and `finished` runs later, if ever. `engine` and whatever
// `finished` uses must outlive the frames.
void RunFrames(Engine& engine, long long maxFrames, std::function<void(long long)> finished);

// After user files (the save) were written: a browser copies them to its lasting storage, coalescing
// writes that come while a copy runs; a desktop's files are already on disk.
void PersistUserFiles();

// True where the host calls the frames (RunFrames returns before they run).
bool HostCallsFrames();

}  // namespace host
}  // namespace engine
