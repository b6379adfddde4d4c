/*
 * Blocks in the engine's own loop, then passes the frame count to the callback, if there is one.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Host.h"

namespace engine::host {

void RunFrames(Engine& engine, long long maxFrames, std::function<void(long long)> finished) {
    const long long frames = engine.Run(maxFrames);
    if (finished) finished(frames);
}

void PersistUserFiles() {}

bool HostCallsFrames() { return false; }

}  // namespace engine::host
