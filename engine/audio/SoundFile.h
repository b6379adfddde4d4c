#pragma once
// A sound file decoded by libsndfile through the file layer (its virtual I/O over a files::Stream),
// as 16-bit interleaved frames. Opening checks the header: mono or stereo, a sample rate, a frame count
// the file's size can hold, and no more than kMaxClipSeconds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Files.h"

namespace engine {

class SoundFile {
  public:
    // Our longest clip is under a minute; a header claiming more than this is refused.
    static constexpr int kMaxClipSeconds = 120;
    static constexpr int kMaxSampleRate = 192000;

    // Null with `error` set ("<name>: why") when the stream is not a sound file we can play.
    static std::unique_ptr<SoundFile> Open(std::unique_ptr<files::Stream> stream, std::string name,
                                           std::string* error = nullptr);
    static std::unique_ptr<SoundFile> OpenResource(std::string_view resourcePath,
                                                   std::string* error = nullptr);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames per channel the header claims (checked against the file's size).
    std::int64_t frames() const { return frames_; }
    const std::string& name() const { return name_; }

    // Up to `frames` frames into `out` (frames x channels samples); fewer at the end or on an error.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    bool Seek(std::int64_t frame);

  private:
    struct Impl;
    explicit SoundFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string name_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
