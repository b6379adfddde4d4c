#pragma once
// A sound source on a scene object. `Play` starts `clip`; `PlayOneShot` mixes a clip over whatever plays
// on a voice of its own. The fields are read again at every call and every frame, so setting `volume`
// while a track plays changes it; setting another `clip` stops the old one.
// Without an AudioService in the engine the source stays silent and never plays.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
  public:
    AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    AudioSource() = default;
    // A copy (template instance) gets its own voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Position in `clip`, seconds.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    // Null when there is no audio service; makes the backend source on first use.
    AudioBackend* Backend();
    AudioBackend* BackendIfMade() const;
    void Sync(AudioBackend& backend);
    void Release();

    std::weak_ptr<AudioBackend> backend_;
    SourceHandle handle_ = SourceHandle::None;
};

}  // namespace engine
