#include "engine/audio/AudioService.h"

#include "engine/core/Engine.h"

namespace engine {

AudioService::AudioService(const AudioBackendOptions& options) : backend_(CreateAudioBackend(options)) {}

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = CreateAudioBackend({AudioBackendKind::Silent, ""});
}

AudioService* AudioService::Find() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetService<AudioService>() : nullptr;
}

void AudioService::AfterUpdate() {
    // Real time: music and effects go on while the game clock is paused.
    backend_->Update(float(Engine::Get().clock().unscaledDeltaTime()));
}

}  // namespace engine
