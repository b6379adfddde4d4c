/*
 * Stands in for the audio device in tests: calls go on to a silent backend that keeps the state of
 * the sources, and each Play, Stop and PlayOneShot is noted first. Tests read the list directly or
 * filter it by kind, and clear it to start a new period. Helpers for a temporary directory and for
 * short clips complete the set.
 */
#pragma once
// The silent backend with a record of what was started on which source, told apart by the source's own clip.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"

namespace tapway::testing {

struct Played {
    enum class Kind { Play, OneShot, Stop } kind;
    std::string source;  // name of the source's own clip when it was called
    std::string clip;    // the clip started (the source's own for Play)
    double at = 0;       // real time of the call
    float pitch = 1;
    engine::SourceHandle handle = engine::SourceHandle::None;
    // Time, pitch and handle are left out, so a test can write down the expected calls with just
    // the kind and the two names.
    bool operator==(const Played& o) const { return kind == o.kind && source == o.source && clip == o.clip; }
};

class RecordingBackend final : public engine::AudioBackend {
  public:
    std::vector<Played> calls;
    // Holds the real state of each source; the record is built by asking it.
    engine::SilentBackend inner;

    std::string_view name() const override { return "recording"; }
    bool audible() const override { return false; }
    engine::SourceHandle CreateSource() override { return inner.CreateSource(); }
    void DestroySource(engine::SourceHandle s) override { inner.DestroySource(s); }
    bool IsValid(engine::SourceHandle s) const override { return inner.IsValid(s); }
    void SetClip(engine::SourceHandle s, const engine::AudioClip& c) override { inner.SetClip(s, c); }
    engine::AudioClip clip(engine::SourceHandle s) const override { return inner.clip(s); }
    void SetVolume(engine::SourceHandle s, float v) override { inner.SetVolume(s, v); }
    float volume(engine::SourceHandle s) const override { return inner.volume(s); }
    void SetPitch(engine::SourceHandle s, float p) override { inner.SetPitch(s, p); }
    float pitch(engine::SourceHandle s) const override { return inner.pitch(s); }
    void SetLoop(engine::SourceHandle s, bool l) override { inner.SetLoop(s, l); }
    bool loop(engine::SourceHandle s) const override { return inner.loop(s); }
    void SetMute(engine::SourceHandle s, bool m) override { inner.SetMute(s, m); }
    bool mute(engine::SourceHandle s) const override { return inner.mute(s); }
    void Play(engine::SourceHandle s) override {
        // Recorded before the call is passed on, so the entry shows the source as the caller left
        // it. Stop and PlayOneShot keep the same order.
        Record(Played::Kind::Play, s, inner.clip(s));
        inner.Play(s);
    }
    void Stop(engine::SourceHandle s) override {
        // The empty clip leaves the clip name of a Stop entry empty; the source name still tells
        // what was stopped.
        Record(Played::Kind::Stop, s, {});
        inner.Stop(s);
    }
    void Pause(engine::SourceHandle s) override { inner.Pause(s); }
    void UnPause(engine::SourceHandle s) override { inner.UnPause(s); }
    void PlayOneShot(engine::SourceHandle s, const engine::AudioClip& c, float scale) override {
        // The volume scale is passed on but not recorded.
        Record(Played::Kind::OneShot, s, c);
        inner.PlayOneShot(s, c, scale);
    }
    bool IsPlaying(engine::SourceHandle s) const override { return inner.IsPlaying(s); }
    bool IsPaused(engine::SourceHandle s) const override { return inner.IsPaused(s); }
    int voiceCount(engine::SourceHandle s) const override { return inner.voiceCount(s); }
    float time(engine::SourceHandle s) const override { return inner.time(s); }
    void SetTime(engine::SourceHandle s, float t) override { inner.SetTime(s, t); }
    void SetMasterVolume(float v) override { inner.SetMasterVolume(v); }
    float masterVolume() const override { return inner.masterVolume(); }
    void Update(float dt) override { inner.Update(dt); }

    // Returns copies in call order, so the result stays usable after the record is cleared.
    std::vector<Played> Of(Played::Kind kind) const {
        std::vector<Played> out;
        for (const Played& p : calls)
            if (p.kind == kind) out.push_back(p);
        return out;
    }

  private:
    void Record(Played::Kind kind, engine::SourceHandle s, const engine::AudioClip& c) {
        // The source is named by the clip set on it, not by the one being started: a one-shot of
        // "jump" on a source holding "turn" gives source "turn" and clip "jump". Without a clip
        // the source name is empty.
        const engine::AudioClip own = inner.clip(s);
        // The backend may be used with no engine around, in which case the time is 0.
        engine::Engine* e = engine::Engine::TryGet();
        calls.push_back({kind, own.empty() ? "" : own.name(), c.empty() ? "" : c.name(),
                         e ? e->clock().realtimeSinceStartup() : 0.0, inner.pitch(s), s});
    }
};

// A fresh directory, removed at the end of the test.
class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp replaces the six X characters in place, so the string has to be writable and
        // holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tapway-sound-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        // With an error code remove_all reports file system errors there and does not throw them
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A clip of `seconds` of a quiet tone, named for the test's records.
inline engine::AudioClip Tone(const std::string& name, float seconds) {
    // One channel at 8000 samples a second, so 0.05 s gives 400 samples, each 0.1. A length under
    // one sample gives a clip without samples.
    return engine::AudioClip::FromSamples(name, std::vector<float>(std::size_t(seconds * 8000), 0.1f), 1,
                                          8000);
}

}  // namespace tapway::testing
