#pragma once
// A sound in memory: interleaved float samples (mono or stereo) shared by every copy of the clip.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip() = default;

    // Our longest clip is under a minute; a file claiming more than this is refused.
    static constexpr int kMaxClipSeconds = 120;
    static constexpr int kMaxSampleRate = 192000;

    // Interleaved samples in [-1, 1]; an empty clip when the channel count is not 1 or 2, the rate is not
    // positive or the sample count is not a whole number of frames.
    static AudioClip FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                 int sampleRate);
    // WAV, Ogg and the other formats libsndfile reads. On failure: an empty clip, an error in the log and,
    // when asked for, the same text in `error`.
    static AudioClip Load(const std::filesystem::path& path, std::string* error = nullptr);

    bool empty() const { return !data_; }
    explicit operator bool() const { return !empty(); }

    const std::string& name() const;
    int channels() const;
    int sampleRate() const;
    // Frames per channel.
    std::size_t samples() const;
    float length() const;
    std::span<const float> data() const;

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
        std::vector<float> samples;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
