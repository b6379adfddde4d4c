#pragma once
// The engine's sound: owns the backend chosen at start-up and runs its clock once per frame.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Service.h"

namespace engine {

class AudioService : public Service {
  public:
    // OpenAL (falling back to silence, with one warning) or silent, as the app asks.
    explicit AudioService(const AudioBackendOptions& options = {AudioBackendKind::Silent, ""});
    explicit AudioService(std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend() { return *backend_; }
    // Sources hold this weakly, so none outlives the backend.
    std::weak_ptr<AudioBackend> sharedBackend() const { return backend_; }

    // The audio service of the running engine, if it has one.
    static AudioService* Find();

    void AfterUpdate() override;

  private:
    std::shared_ptr<AudioBackend> backend_;
};

}  // namespace engine
