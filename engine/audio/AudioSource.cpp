/*
 * Mirrors the component's public fields onto a source in the audio backend. That source is made on
 * the first call that needs one, and Sync pushes the fields before sound starts and again in each
 * LateUpdate. Calls that only stop, pause or ask use BackendIfMade, so they make nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"

namespace engine {

// The handle and backend pointer are left at their defaults on purpose: a shared handle would let
// one copy destroy the other's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() { Release(); }

// Null before first use and also once the audio service has let its backend go.
AudioBackend* AudioSource::BackendIfMade() const {
    if (handle_ == SourceHandle::None) return nullptr;
    auto backend = backend_.lock();
    return backend ? backend.get() : nullptr;
}

AudioBackend* AudioSource::Backend() {
    if (AudioBackend* made = BackendIfMade()) return made;
    AudioService* service = AudioService::Find();
    if (!service) return nullptr;
    backend_ = service->sharedBackend();
    handle_ = service->backend().CreateSource();
    // A failed creation leaves the handle at None, so the next call tries again.
    return handle_ == SourceHandle::None ? nullptr : &service->backend();
}

void AudioSource::Sync(AudioBackend& backend) {
    // SetClip stops playback, so it is called only on a real change; equality compares the shared
    // sample data, not names.
    if (!(backend.clip(handle_) == clip)) backend.SetClip(handle_, clip);
    backend.SetVolume(handle_, volume);
    backend.SetPitch(handle_, pitch);
    backend.SetLoop(handle_, loop);
    backend.SetMute(handle_, mute);
}

// Clearing the handle makes a second call do nothing, as happens when OnDestroy is followed by the
// destructor.
void AudioSource::Release() {
    if (AudioBackend* backend = BackendIfMade()) backend->DestroySource(handle_);
    handle_ = SourceHandle::None;
    backend_.reset();
}

void AudioSource::Play() {
    if (AudioBackend* b = Backend()) {
        Sync(*b);
        b->Play(handle_);
    }
}

void AudioSource::Stop() {
    if (AudioBackend* b = BackendIfMade()) b->Stop(handle_);
}

void AudioSource::Pause() {
    if (AudioBackend* b = BackendIfMade()) b->Pause(handle_);
}

void AudioSource::UnPause() {
    if (AudioBackend* b = BackendIfMade()) {
        Sync(*b);
        b->UnPause(handle_);
    }
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (AudioBackend* b = Backend()) {
        Sync(*b);
        b->PlayOneShot(handle_, oneShot, volumeScale);
    }
}

bool AudioSource::isPlaying() const {
    const AudioBackend* b = BackendIfMade();
    return b && b->IsPlaying(handle_);
}

float AudioSource::time() const {
    const AudioBackend* b = BackendIfMade();
    return b ? b->time(handle_) : 0.0f;
}

// Makes the source if needed, so a start time can be set before the first Play.
void AudioSource::SetTime(float seconds) {
    if (AudioBackend* b = Backend()) {
        Sync(*b);
        b->SetTime(handle_, seconds);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    if (AudioBackend* b = BackendIfMade()) Sync(*b);
}

void AudioSource::OnDestroy() { Release(); }

}  // namespace engine
