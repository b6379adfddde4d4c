#pragma once
// Sound files written through libsndfile into memory: Ogg Vorbis for what the game ships, 16-bit WAV
// where a lossless file is wanted. The same samples give the same bytes on every run.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SoundEncoding { Wav16, OggVorbis };

struct SoundEncodeOptions {
    SoundEncoding encoding = SoundEncoding::OggVorbis;
    // Vorbis only: 0 (smallest) to 1 (best); about 0.4 is transparent for our synthesized sounds.
    double quality = 0.4;
};

// Interleaved samples in [-1, 1]. Empty with `error` set when the format is refused (channels not 1 or
// 2, no samples, a rate libsndfile cannot write) or the encoder fails.
std::vector<std::uint8_t> EncodeSound(std::span<const float> interleaved, int channels, int sampleRate,
                                      const SoundEncodeOptions& options, std::string* error = nullptr);

// Gives the one logical stream of an Ogg file the serial number `serial` and recomputes the page
// checksums: libsndfile draws serials from the clock, which would make every build's files differ.
// False, leaving `bytes` as they were, when they are not whole Ogg pages of a single stream.
bool FixOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial);

}  // namespace engine
