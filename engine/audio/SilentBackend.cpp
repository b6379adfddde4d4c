/*
 * Models playback as state alone: a handle finds a source in a map, the source holds one optional
 * main voice and a list of one-shots, and clip time passes only in Update. The play, pause and
 * stop calls just edit that state, and a handle that finds no source is ignored or answered with a
 * default. The one-shot limit is shared by all sources, so each path that adds or drops a one-shot
 * has to keep oneShotCount_ in step.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/OneShotPool.h"

namespace engine {

SourceHandle SilentBackend::CreateSource() {
    const std::uint32_t id = nextId_++;
    sources_.emplace(id, Source{});
    return SourceHandle{id};
}

void SilentBackend::DestroySource(SourceHandle source) {
    auto it = sources_.find(static_cast<std::uint32_t>(source));
    if (it == sources_.end()) return;
    // The source's one-shots go with it, so they leave the shared count first; otherwise
    // PlayOneShot would later steal voices although there was room.
    oneShotCount_ -= static_cast<int>(it->second.oneShots.size());
    sources_.erase(it);
}

bool SilentBackend::IsValid(SourceHandle source) const { return Find(source) != nullptr; }

SilentBackend::Source* SilentBackend::Find(SourceHandle source) {
    auto it = sources_.find(static_cast<std::uint32_t>(source));
    return it == sources_.end() ? nullptr : &it->second;
}

const SilentBackend::Source* SilentBackend::Find(SourceHandle source) const {
    auto it = sources_.find(static_cast<std::uint32_t>(source));
    return it == sources_.end() ? nullptr : &it->second;
}

void SilentBackend::SetClip(SourceHandle source, const AudioClip& clip) {
    if (Source* s = Find(source)) {
        // Even the same clip set again ends the main voice and forgets a pending start time.
        // One-shots carry on, since each holds its own clip.
        s->clip = clip;
        s->main.reset();
        s->startAt = 0.0;
    }
}

AudioClip SilentBackend::clip(SourceHandle source) const {
    const Source* s = Find(source);
    return s ? s->clip : AudioClip{};
}

void SilentBackend::SetVolume(SourceHandle source, float volume) {
    // The finite test comes first because std::clamp lets NaN through.
    if (Source* s = Find(source)) s->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float SilentBackend::volume(SourceHandle source) const {
    const Source* s = Find(source);
    return s ? s->volume : 0.0f;
}

void SilentBackend::SetPitch(SourceHandle source, float pitch) {
    // A pitch that is not finite falls back to normal speed, whereas a bad volume falls back to 0.
    if (Source* s = Find(source))
        s->pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}

float SilentBackend::pitch(SourceHandle source) const {
    const Source* s = Find(source);
    return s ? s->pitch : 1.0f;
}

void SilentBackend::SetLoop(SourceHandle source, bool loop) {
    if (Source* s = Find(source)) s->loop = loop;
}

bool SilentBackend::loop(SourceHandle source) const {
    const Source* s = Find(source);
    return s && s->loop;
}

void SilentBackend::SetMute(SourceHandle source, bool mute) {
    if (Source* s = Find(source)) s->mute = mute;
}

bool SilentBackend::mute(SourceHandle source) const {
    const Source* s = Find(source);
    return s && s->mute;
}

void SilentBackend::Play(SourceHandle source) {
    Source* s = Find(source);
    if (!s || s->clip.empty()) return;
    // Replaces a main voice that is still running, so a second Play restarts the clip. The pending
    // start is used once: after SetTime(3) on a stopped source with a longer clip, the first Play
    // begins at 3 and the next at 0.
    s->main = Voice{s->clip, s->startAt, 1.0f, false, nextSerial_++};
    s->startAt = 0.0;
    // Play also resumes one-shots held by an earlier Pause; they go on from where they stood.
    for (Voice& v : s->oneShots) v.paused = false;
}

void SilentBackend::Stop(SourceHandle source) {
    Source* s = Find(source);
    if (!s) return;
    s->main.reset();
    s->startAt = 0.0;
    oneShotCount_ -= static_cast<int>(s->oneShots.size());
    s->oneShots.clear();
}

void SilentBackend::Pause(SourceHandle source) {
    Source* s = Find(source);
    if (!s) return;
    if (s->main) s->main->paused = true;
    for (Voice& v : s->oneShots) v.paused = true;
}

void SilentBackend::UnPause(SourceHandle source) {
    Source* s = Find(source);
    if (!s) return;
    if (s->main) s->main->paused = false;
    for (Voice& v : s->oneShots) v.paused = false;
}

void SilentBackend::StealOldestOneShot() {
    Source* owner = nullptr;
    std::size_t index = 0;
    // The search fills in owner and index; when it finds nothing, the count must stay as it is.
    if (!audio_detail::FindOldestOneShot(sources_, owner, index)) return;
    owner->oneShots.erase(owner->oneShots.begin() + static_cast<std::ptrdiff_t>(index));
    --oneShotCount_;
}

void SilentBackend::PlayOneShot(SourceHandle source, const AudioClip& clip, float volumeScale) {
    Source* s = Find(source);
    if (!s || clip.empty()) return;
    // The limit spans all sources, so the voice dropped may belong to another one. Erasing it
    // leaves `s` valid, because only a vector inside the map changes.
    if (oneShotCount_ >= kMaxOneShotVoices) StealOldestOneShot();
    // There is no upper bound here: 2.5 stays 2.5, while negative, infinite and NaN scales become
    // 0.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    s->oneShots.push_back(Voice{clip, 0.0, scale, false, nextSerial_++});
    ++oneShotCount_;
}

bool SilentBackend::IsPlaying(SourceHandle source) const {
    const Source* s = Find(source);
    if (!s) return false;
    // Can be true together with IsPaused: a one-shot started after Pause runs beside the paused
    // main voice.
    if (s->main && !s->main->paused) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(), [](const Voice& v) { return !v.paused; });
}

bool SilentBackend::IsPaused(SourceHandle source) const {
    const Source* s = Find(source);
    if (!s) return false;
    if (s->main && s->main->paused) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(), [](const Voice& v) { return v.paused; });
}

int SilentBackend::voiceCount(SourceHandle source) const {
    const Source* s = Find(source);
    return s ? (s->main ? 1 : 0) + static_cast<int>(s->oneShots.size()) : 0;
}

float SilentBackend::time(SourceHandle source) const {
    const Source* s = Find(source);
    if (!s) return 0.0f;
    // Without a main voice this reports where the next Play would start, so a SetTime on a stopped
    // source can be read back.
    return static_cast<float>(s->main ? s->main->position : s->startAt);
}

void SilentBackend::SetTime(SourceHandle source, float seconds) {
    Source* s = Find(source);
    if (!s || s->clip.empty() || !std::isfinite(seconds)) return;
    // Limited to the clip: 9 on a 4 second clip gives 4, and an unpaused main voice there ends, or
    // wraps if looping, at the next Update that moves time. One-shots are not moved.
    const double t = std::clamp(double(seconds), 0.0, double(s->clip.length()));
    if (s->main) {
        s->main->position = t;
    } else {
        s->startAt = t;
    }
}

void SilentBackend::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void SilentBackend::Update(float unscaledDeltaTime) {
    // Written as a negation so that NaN, which fails every comparison, is turned away along with
    // zero and negative steps.
    if (!(unscaledDeltaTime > 0.0f)) return;
    for (auto& [id, s] : sources_) {
        const double step = double(unscaledDeltaTime) * double(s.pitch);
        if (s.main && !s.main->paused) {
            const double length = s.main->clip.length();
            s.main->position += step;
            if (s.main->position >= length) {
                // fmod also copes with steps longer than the clip: length 2, position 1.5 and a
                // step of 5 give 6.5, which wraps to 0.5. A clip of length 0 is dropped even when
                // looping, since fmod by zero gives NaN.
                if (s.loop && length > 0.0) {
                    s.main->position = std::fmod(s.main->position, length);
                } else {
                    s.main.reset();
                }
            }
        }
        // This test also moves the voice forward, which works because erase_if applies it exactly
        // once to each element. One-shots ignore the source's loop flag.
        auto finished = [&](Voice& v) {
            if (v.paused) return false;
            v.position += step;
            return v.position >= double(v.clip.length());
        };
        const auto before = s.oneShots.size();
        std::erase_if(s.oneShots, finished);
        oneShotCount_ -= static_cast<int>(before - s.oneShots.size());
    }
}

}  // namespace engine
