/*
 * Picks the sound device at start-up: a request for OpenAL that fails to open logs why and falls
 * through to the silent backend, so the caller gets a usable, non-null backend either way.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> CreateAudioBackend(const AudioBackendOptions& options) {
    if (options.kind == AudioBackendKind::OpenAL) {
        std::string error;
        if (auto openal = OpenALBackend::Open(options.device, &error)) {
            log::Info("Audio: OpenAL on \"", openal->deviceName(), "\"");
            return openal;
        }
        log::Warning("Audio: ", error, "; the game runs muted");
    }
    return std::make_unique<SilentBackend>();
}

}  // namespace engine
