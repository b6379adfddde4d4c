#pragma once
// OpenAL Soft: one device, one context; every source has its own AL source for its clip, one-shots take
// AL sources from a shared pool.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALBackend final : public AudioBackend {
  public:
    // Null when the device (empty: the default one) or its context cannot be opened; `error` says why.
    static std::unique_ptr<OpenALBackend> Open(const std::string& device, std::string* error = nullptr);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    std::string_view name() const override { return "openal"; }
    bool audible() const override { return true; }
    // The name the device reports ("No Output" under the null driver).
    std::string deviceName() const;

    SourceHandle CreateSource() override;
    void DestroySource(SourceHandle source) override;
    bool IsValid(SourceHandle source) const override;

    void SetClip(SourceHandle source, const AudioClip& clip) override;
    AudioClip clip(SourceHandle source) const override;
    void SetVolume(SourceHandle source, float volume) override;
    float volume(SourceHandle source) const override;
    void SetPitch(SourceHandle source, float pitch) override;
    float pitch(SourceHandle source) const override;
    void SetLoop(SourceHandle source, bool loop) override;
    bool loop(SourceHandle source) const override;
    void SetMute(SourceHandle source, bool mute) override;
    bool mute(SourceHandle source) const override;

    void Play(SourceHandle source) override;
    void Stop(SourceHandle source) override;
    void Pause(SourceHandle source) override;
    void UnPause(SourceHandle source) override;
    void PlayOneShot(SourceHandle source, const AudioClip& clip, float volumeScale = 1.0f) override;

    bool IsPlaying(SourceHandle source) const override;
    bool IsPaused(SourceHandle source) const override;
    int voiceCount(SourceHandle source) const override;
    float time(SourceHandle source) const override;
    void SetTime(SourceHandle source, float seconds) override;

    void SetMasterVolume(float volume) override;
    float masterVolume() const override;

    void Update(float unscaledDeltaTime) override;

  private:
    struct Impl;
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
