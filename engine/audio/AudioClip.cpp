#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <cmath>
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
    if (info.samplerate <= 0) return Fail(path, "no sample rate", error);
    if (info.frames <= 0) return Fail(path, "no audio data", error);
    // A header that claims more than ten minutes is not one of our clips and would allocate wildly.
    const sf_count_t maxFrames = sf_count_t(info.samplerate) * 600;
    if (info.frames > maxFrames) return Fail(path, "longer than ten minutes", error);

    std::vector<float> samples(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file.get(), samples.data(), info.frames);
    if (read <= 0) return Fail(path, "unreadable audio data", error);
    samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));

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
