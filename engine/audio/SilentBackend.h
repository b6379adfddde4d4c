/*
 * Declares a backend in which playback is plain data: ids lead to sources, sources own their
 * voices, and each voice keeps a position in seconds. Pitch and loop shape how Update moves the
 * main voice, while volume, mute and master volume are only stored and read back. Update has to be
 * called regularly, or a started voice would never reach its end.
 */
#pragma once
// No device: every source keeps its clock, so playback ends, loops and overlaps as it would be heard.
// Used headless and when no sound device opens.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
  public:
    std::string_view name() const override { return "silent"; }
    bool audible() const override { return false; }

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
    float masterVolume() const override { return master_; }

    void Update(float unscaledDeltaTime) override;

    // Live sources (lets a test see that nothing leaks).
    int sourceCount() const { return static_cast<int>(sources_.size()); }

  private:
    struct Voice {
        AudioClip clip;
        double position = 0.0;
        float volumeScale = 1.0f;
        bool paused = false;
        // Drawn from one counter for main voices and one-shots of all sources, so a lower serial
        // means an earlier start.
        std::uint64_t serial = 0;
    };
    struct Source {
        AudioClip clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        // Seconds at which the next Play begins. SetTime writes it only while there is no main
        // voice; Play, Stop and SetClip reset it to 0.
        double startAt = 0.0;
        // Still set while paused; empty once stopped, finished or given a new clip.
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
    };

    // Null for an unknown handle. The pointer survives the creation of other sources, as
    // unordered_map does not move its elements, but not the erasing of its own.
    Source* Find(SourceHandle source);
    const Source* Find(SourceHandle source) const;
    void StealOldestOneShot();

    std::unordered_map<std::uint32_t, Source> sources_;
    // Counts up from 1 and a destroyed id is not handed back, so old handles stay invalid until
    // the 32 bits wrap.
    std::uint32_t nextId_ = 1;
    std::uint64_t nextSerial_ = 1;
    // Equals the sum of oneShots.size() over sources_, which spares the limit check a walk through
    // the map.
    int oneShotCount_ = 0;
    float master_ = 1.0f;
};

}  // namespace engine
