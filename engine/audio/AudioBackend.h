#pragma once
// What the game asks of a sound device: sources with a clip, volume, pitch, loop and mute, and one-shots
// that mix over whatever a source plays. Behind it: OpenAL Soft, or silence when there is no device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class SourceHandle : std::uint32_t { None = 0 };

class AudioBackend {
  public:
    // One-shots of all sources together; past it the oldest one-shot gives its voice to the newest.
    static constexpr int kMaxOneShotVoices = 32;

    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // False when nothing reaches a speaker (the silent backend).
    virtual bool audible() const = 0;

    virtual SourceHandle CreateSource() = 0;
    // Stops everything the source plays; the handle is dead afterwards.
    virtual void DestroySource(SourceHandle source) = 0;
    virtual bool IsValid(SourceHandle source) const = 0;

    // Changing the clip stops the source's own playback (one-shots go on).
    virtual void SetClip(SourceHandle source, const AudioClip& clip) = 0;
    virtual AudioClip clip(SourceHandle source) const = 0;
    // Clamped to 0..1; applies to one-shots still sounding too.
    virtual void SetVolume(SourceHandle source, float volume) = 0;
    virtual float volume(SourceHandle source) const = 0;
    // Clamped to kMinPitch..kMaxPitch; applies to one-shots still sounding too.
    virtual void SetPitch(SourceHandle source, float pitch) = 0;
    virtual float pitch(SourceHandle source) const = 0;
    virtual void SetLoop(SourceHandle source, bool loop) = 0;
    virtual bool loop(SourceHandle source) const = 0;
    // Muted voices keep running, unheard.
    virtual void SetMute(SourceHandle source, bool mute) = 0;
    virtual bool mute(SourceHandle source) const = 0;

    // Starts the source's clip from the start (or from the time set while it was stopped).
    virtual void Play(SourceHandle source) = 0;
    // Stops the clip and every one-shot of the source; the time goes back to 0.
    virtual void Stop(SourceHandle source) = 0;
    virtual void Pause(SourceHandle source) = 0;
    virtual void UnPause(SourceHandle source) = 0;
    // Plays `clip` once on a voice of its own at volume x volumeScale; the source's clip is untouched.
    virtual void PlayOneShot(SourceHandle source, const AudioClip& clip, float volumeScale = 1.0f) = 0;

    // The clip or any one-shot is sounding (paused counts as not playing).
    virtual bool IsPlaying(SourceHandle source) const = 0;
    virtual bool IsPaused(SourceHandle source) const = 0;
    // Voices sounding or paused: the clip (0 or 1) plus the one-shots.
    virtual int voiceCount(SourceHandle source) const = 0;
    // Position in the source's clip, in seconds.
    virtual float time(SourceHandle source) const = 0;
    virtual void SetTime(SourceHandle source, float seconds) = 0;

    // Master volume over every source, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    // Once per frame with the unscaled frame time: reclaims finished voices (and, in the silent backend,
    // is the clock of playback).
    virtual void Update(float unscaledDeltaTime) = 0;

    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 3.0f;
};

enum class AudioBackendKind { OpenAL, Silent };

struct AudioBackendOptions {
    AudioBackendKind kind = AudioBackendKind::OpenAL;
    // Empty: the system's default device.
    std::string device;
};

// OpenAL when asked and a device opens; otherwise the silent backend, after one warning in the log.
std::unique_ptr<AudioBackend> CreateAudioBackend(const AudioBackendOptions& options = {});

}  // namespace engine
