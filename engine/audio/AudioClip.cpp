/*
 * Builds sound clips from samples in memory, files on disk and game resources. A whole decode runs
 * from an opened SoundFile through DecodeWhole, which checks the length and a budget shared by all
 * such clips, into FromPcm16, which makes the shared sample block. Streaming stores just the
 * format and the path, and OpenStream later opens a decoder from that path. A failed load ends in
 * an empty clip, for which the accessors return zero or empty values.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// name() returns a reference, so an empty clip needs a string that outlives the call.
const std::string kEmptyName;

AudioClip Fail(const std::string& shownAs, const std::string& why, std::string* error) {
    std::string text = "Audio clip \"" + shownAs + "\" not loaded: " + why;
    log::Error(text);
    // Moves the text out, so the log call has to come before it.
    if (error) *error = std::move(text);
    return {};
}

// Drops a leading "name: " because Fail puts the name in its own text: "a.wav: bad header" with
// name "a.wav" becomes "bad header". An error without that prefix passes through unchanged.
std::string WhyOnly(const std::string& error, const std::string& name) {
    return error.rfind(name + ": ", 0) == 0 ? error.substr(name.size() + 2) : error;
}

std::string Stem(std::string_view path) { return std::filesystem::path(std::string(path)).stem().string(); }

// The clips decoded whole that still live, with their sizes: what the budget has given out.
struct DecodedClips {
    // Guards `live`. Held() does not lock it, so the caller must already hold it.
    std::mutex mutex;
    // Weak references, so an entry here never keeps samples in memory.
    std::vector<std::pair<std::weak_ptr<const void>, std::size_t>> live;

    // Forgets the clips whose last copy is gone before adding up, which is how their bytes return
    // to the budget.
    std::size_t Held() {
        std::erase_if(live, [](const auto& clip) { return clip.first.expired(); });
        std::size_t bytes = 0;
        for (const auto& clip : live) bytes += clip.second;
        return bytes;
    }
};

DecodedClips& Decoded() {
    static DecodedClips clips;
    return clips;
}

// Rounds up, so a single byte shows as "1 MB" rather than "0 MB".
std::string Megabytes(std::size_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

// Decodes in steps, so only frames the file really holds are ever allocated.
AudioClip DecodeWhole(SoundFile& file, std::string name, const std::string& shownAs, int maxSeconds,
                      std::string* error) {
    // Multiplies in 64 bits. With a limit of 10 seconds at 44100 Hz, 441000 frames pass and 441001
    // are refused.
    if (file.frames() > std::int64_t(file.sampleRate()) * maxSeconds)
        return Fail(shownAs, "longer than " + std::to_string(maxSeconds) + " seconds", error);
    const std::size_t channels = static_cast<std::size_t>(file.channels());
    const std::size_t bytes = static_cast<std::size_t>(file.frames()) * channels * sizeof(std::int16_t);
    DecodedClips& decoded = Decoded();
    // Held until the new clip is entered in the list; otherwise two threads loading at once could
    // both count the same free space and together pass the budget.
    std::lock_guard lock(decoded.mutex);
    // Ten seconds of 48000 Hz stereo take 1920000 bytes. Seventeen such clips fit into the budget
    // of 33554432 bytes, and the eighteenth is refused.
    if (const std::size_t held = decoded.Held(); held + bytes > AudioClip::kDecodedBudgetBytes)
        return Fail(shownAs,
                    "decoded it would take " + Megabytes(bytes) + ", and sounds already hold " +
                        Megabytes(held) + " of " + Megabytes(AudioClip::kDecodedBudgetBytes),
                    error);
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(file.frames()) * channels);
    std::int16_t chunk[4096 * 2];
    // The buffer holds 8192 samples: 4096 stereo frames or 8192 mono ones.
    const std::size_t chunkFrames = sizeof chunk / sizeof chunk[0] / channels;
    // Ends when the decoder has no more frames, or once the count it announced is reached. A file
    // that ends early gives a shorter clip.
    for (std::size_t got; (got = file.Read(chunk, chunkFrames)) > 0;) {
        samples.insert(samples.end(), chunk, chunk + got * channels);
        if (samples.size() >= static_cast<std::size_t>(file.frames()) * channels) break;
    }
    if (samples.empty()) return Fail(shownAs, "unreadable audio data", error);
    AudioClip clip =
        AudioClip::FromPcm16(std::move(name), std::move(samples), file.channels(), file.sampleRate());
    if (clip.empty()) return Fail(shownAs, "unusable audio data", error);
    // Charges the size computed from file.frames(), the same figure the budget check used.
    decoded.live.emplace_back(clip.lifetime(), bytes);
    return clip;
}

}  // namespace

AudioClip AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> interleaved, int channels,
                               int sampleRate) {
    // A partial frame would shift the channels against each other, so 5 samples in stereo are
    // refused.
    if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.empty() ||
        interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return {};
    }
    AudioClip clip;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    // The block is const and shared: copying a clip copies a pointer, and no copy can change the
    // samples under another.
    clip.data_ = std::make_shared<const Data>(
        Data{std::move(name), channels, sampleRate, frames, std::move(interleaved), std::string()});
    return clip;
}

AudioClip AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                 int sampleRate) {
    std::vector<std::int16_t> pcm(interleaved.size());
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        // NaN and infinities become silence, since clamp would let a NaN through to the integer
        // conversion.
        const float s = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        // Scales by 32767 on both sides of zero, so 0.5 becomes 16384 and -1 becomes -32767;
        // data() divides by the same number. The channel and rate checks are left to FromPcm16.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return FromPcm16(std::move(name), std::move(pcm), channels, sampleRate);
}

AudioClip AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    std::string why;
    files::ReadStatus status = files::ReadStatus::Failed;
    auto stream = files::OpenUserFile(path.string(), &why, &status);
    // A missing file gets a fixed text; other failures show the reason the open call gave.
    if (!stream)
        return Fail(path.string(), status == files::ReadStatus::Missing ? "file not found" : why, error);
    auto file = SoundFile::Open(std::move(stream), path.string(), &why);
    if (!file) return Fail(path.string(), WhyOnly(why, path.string()), error);
    return DecodeWhole(*file, path.stem().string(), path.string(), SoundFile::kMaxClipSeconds, error);
}

AudioClip AudioClip::LoadResource(std::string_view resourcePath, std::string* error) {
    const std::string shownAs = Resources::PathOf(resourcePath);
    std::string why;
    auto file = SoundFile::OpenResource(resourcePath, &why);
    // Falls back to the path as requested when PathOf gives no name to show.
    if (!file)
        return Fail(shownAs.empty() ? std::string(resourcePath) : shownAs, WhyOnly(why, shownAs), error);
    return DecodeWhole(*file, Stem(resourcePath), shownAs, kMaxEffectSeconds, error);
}

AudioClip AudioClip::StreamResource(std::string_view resourcePath, std::string* error) {
    const std::string shownAs = Resources::PathOf(resourcePath);
    std::string why;
    auto file = SoundFile::OpenResource(resourcePath, &why);
    if (!file)
        return Fail(shownAs.empty() ? std::string(resourcePath) : shownAs, WhyOnly(why, shownAs), error);
    // The decoder opened above supplies the format and closes on return. No samples are stored, so
    // the clip is not charged to the decoded budget.
    AudioClip clip;
    clip.data_ = std::make_shared<const Data>(Data{Stem(resourcePath),
                                                   file->channels(),
                                                   file->sampleRate(),
                                                   static_cast<std::size_t>(file->frames()),
                                                   {},
                                                   std::string(resourcePath)});
    return clip;
}

const std::string& AudioClip::name() const { return data_ ? data_->name : kEmptyName; }
int AudioClip::channels() const { return data_ ? data_->channels : 0; }
int AudioClip::sampleRate() const { return data_ ? data_->sampleRate : 0; }
std::size_t AudioClip::samples() const { return data_ ? data_->frames : 0; }

float AudioClip::length() const {
    // Divides in double because a float holds whole numbers exactly just up to 16777216, about 380
    // seconds of frames at 44100 Hz.
    return data_ ? static_cast<float>(double(data_->frames) / double(data_->sampleRate)) : 0.0f;
}

// The span points into the shared block, so it is valid only while some copy of the clip lives.
std::span<const std::int16_t> AudioClip::pcm() const {
    return data_ ? std::span<const std::int16_t>(data_->samples) : std::span<const std::int16_t>();
}

std::vector<float> AudioClip::data() const {
    std::vector<float> out;
    if (!data_) return out;
    out.reserve(data_->samples.size());
    for (std::int16_t s : data_->samples) out.push_back(float(s) / 32767.0f);
    return out;
}

// The stored path is what marks a clip as streamed; FromPcm16 leaves it empty.
bool AudioClip::streamed() const { return data_ && !data_->streamPath.empty(); }

std::unique_ptr<SoundFile> AudioClip::OpenStream(std::string* error) const {
    if (!streamed()) {
        if (error) *error = "not a streamed clip";
        return nullptr;
    }
    // Opens the resource anew on each call, so playbacks of one clip do not share a read position.
    return SoundFile::OpenResource(data_->streamPath, error);
}

}  // namespace engine
