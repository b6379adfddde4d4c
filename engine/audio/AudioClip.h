#pragma once
// A sound: 16-bit interleaved samples (mono or stereo) in memory, shared by every copy of the clip, or a
// streamed clip that holds only its resource path and format and is decoded while it plays (music).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundFile;

class AudioClip {
  public:
    AudioClip() = default;

    // Interleaved samples in [-1, 1]; an empty clip when the channel count is not 1 or 2, the rate is not
    // positive or the sample count is not a whole number of frames.
    // Interleaved samples in [-1, 1] (stored as 16 bits); an empty clip when the channel count is not 1
    // or 2, the rate is not positive or the sample count is not a whole number of frames.
    static AudioClip FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                 int sampleRate);
    static AudioClip FromPcm16(std::string name, std::vector<std::int16_t> interleaved, int channels,
                               int sampleRate);
    // WAV, Ogg and the other formats libsndfile reads, decoded whole. On failure: an empty clip, an error
    // in the log and, when asked for, the same text in `error`. Load reads a file on disk;
    // LoadResource and StreamResource read the game's resources ("sounds/click.wav").
    // A resource decoded whole is a sound effect: at most kMaxEffectSeconds. Every clip decoded whole
    // counts against kDecodedBudgetBytes while a copy of it lives; one that would pass it is refused.
    static constexpr int kMaxEffectSeconds = 10;
    static constexpr std::size_t kDecodedBudgetBytes = std::size_t(32) << 20;
    static AudioClip Load(const std::filesystem::path& path, std::string* error = nullptr);
    static AudioClip LoadResource(std::string_view resourcePath, std::string* error = nullptr);
    // Checks the file now and decodes it a little at a time while it plays.
    static AudioClip StreamResource(std::string_view resourcePath, std::string* error = nullptr);

    bool empty() const { return !data_; }
    explicit operator bool() const { return !empty(); }

    const std::string& name() const;
    int channels() const;
    int sampleRate() const;
    // Frames per channel.
    std::size_t samples() const;
    float length() const;
    // The samples in memory (empty for a streamed clip).
    std::span<const std::int16_t> pcm() const;
    // The same as floats in [-1, 1]: a copy.
    std::vector<float> data() const;

    bool streamed() const;
    // A decoder of its own for one playback of a streamed clip; null with `error` set when it fails.
    std::unique_ptr<SoundFile> OpenStream(std::string* error = nullptr) const;

    // Same sample data (copies of one clip compare equal).
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }

    // Lets a backend cache per-clip device buffers and notice when the last copy is gone.
    std::weak_ptr<const void> lifetime() const { return data_; }
    const void* key() const { return data_.get(); }

  private:
    struct Data {
        std::string name;
        int channels = 0;
        int sampleRate = 0;
        std::size_t frames = 0;
        std::vector<std::int16_t> samples;
        std::string streamPath;  // set for a streamed clip
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
