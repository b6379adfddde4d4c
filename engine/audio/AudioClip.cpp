#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

const std::string kEmptyName;

AudioClip Fail(const std::filesystem::path& path, const std::string& why, std::string* error) {
    std::string text = "Audio clip \"" + path.string() + "\" not loaded: " + why;
    log::Error(text);
    if (error) *error = std::move(text);
    return {};
}

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// The most samples one byte of the file can carry in its encoding; compressed ones (FLAC whatever its
// sample width, Vorbis, the ADPCMs) get a wide margin, since silence packs very tightly.
double MaxSamplesPerByte(int format) {
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) return 1024.0;
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
        case SF_FORMAT_DPCM_8:
            return 1.0;
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_DPCM_16:
            return 1.0 / 2.0;
        case SF_FORMAT_PCM_24:
            return 1.0 / 3.0;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 1.0 / 4.0;
        case SF_FORMAT_DOUBLE:
            return 1.0 / 8.0;
        default:
            return 1024.0;
    }
}

}  // namespace

AudioClip AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                 int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.empty() ||
        interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return {};
    }
    for (float& s : interleaved) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    AudioClip clip;
    clip.data_ =
        std::make_shared<const Data>(Data{std::move(name), channels, sampleRate, std::move(interleaved)});
    return clip;
}

AudioClip AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(path, "file not found", error);

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) return Fail(path, sf_strerror(nullptr), error);
    if (info.channels < 1 || info.channels > 2) {
        return Fail(path, std::to_string(info.channels) + " channels (only mono or stereo)", error);
    }
    if (info.samplerate <= 0 || info.samplerate > kMaxSampleRate)
        return Fail(path, "no usable sample rate", error);
    if (info.frames <= 0) return Fail(path, "no audio data", error);
    if (info.frames > sf_count_t(info.samplerate) * kMaxClipSeconds)
        return Fail(path, "longer than " + std::to_string(kMaxClipSeconds) + " seconds", error);
    // The buffer is sized from the header's frame count: a crafted header claims far more than the
    // file holds.
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || double(info.frames) * info.channels > double(bytes) * MaxSamplesPerByte(info.format))
        return Fail(path,
                    "the header claims " + std::to_string(info.frames) + " frames, more than its " +
                        std::to_string(bytes) + " bytes can hold",
                    error);

    // Decoded in steps, so that only what the file really holds is ever allocated.
    std::vector<float> samples;
    float chunk[4096 * 2];
    const sf_count_t chunkFrames = sf_count_t(std::size(chunk)) / info.channels;
    for (sf_count_t done = 0; done < info.frames;) {
        const sf_count_t got = sf_readf_float(file.get(), chunk, std::min(chunkFrames, info.frames - done));
        if (got <= 0) break;
        samples.insert(samples.end(), chunk, chunk + got * info.channels);
        done += got;
    }
    if (samples.empty()) return Fail(path, "unreadable audio data", error);

    AudioClip clip = FromSamples(path.stem().string(), std::move(samples), info.channels, info.samplerate);
    if (clip.empty()) return Fail(path, "unusable audio data", error);
    return clip;
}

const std::string& AudioClip::name() const { return data_ ? data_->name : kEmptyName; }
int AudioClip::channels() const { return data_ ? data_->channels : 0; }
int AudioClip::sampleRate() const { return data_ ? data_->sampleRate : 0; }

std::size_t AudioClip::samples() const {
    return data_ ? data_->samples.size() / static_cast<std::size_t>(data_->channels) : 0;
}

float AudioClip::length() const {
    return data_ ? static_cast<float>(double(samples()) / double(data_->sampleRate)) : 0.0f;
}

std::span<const float> AudioClip::data() const {
    return data_ ? std::span<const float>(data_->samples) : std::span<const float>();
}

}  // namespace engine
