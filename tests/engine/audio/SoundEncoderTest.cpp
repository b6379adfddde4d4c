// Sounds written into memory and read back by the game's own decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/SoundEncoder.h"
#include "engine/audio/SoundFile.h"
#include "engine/platform/Files.h"

namespace {

using engine::SoundEncodeOptions;
using engine::SoundEncoding;

// Serves both as the sample rate of every valid encode here and as one second's worth of frames,
// so 3 * kRate in a case means three seconds of sound.
constexpr int kRate = 44100;

// A chord with a slow swell, so the encoder has something other than silence to keep.
std::vector<float> Chord(int frames, int channels) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        // A raised cosine over the whole clip: 0 at the first frame, 1 at frames / 2, and almost 0
        // again at the end, whatever the length.
        const double swell = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / frames);
        // Two sines of at most 1 each, times 0.3, stay within 0.6, so this signal by itself never
        // reaches the 16-bit limits. The clipping test has to scale it up.
        const double v =
            0.3 * swell *
            (std::sin(2.0 * std::numbers::pi * 220.0 * t) + std::sin(2.0 * std::numbers::pi * 330.0 * t));
        // Samples are interleaved. The second channel is quieter so that swapped channels show up:
        // the error would then be 0.3 v on each side, about 9 dB, well under the 20 dB the stereo
        // case demands.
        for (int c = 0; c < channels; ++c) out.push_back(float(c == 0 ? v : 0.7 * v));
    }
    return out;
}

// Copies the bytes into a shared string first, so the stream is built on its own text and not on
// the caller's vector. The tests take a null result as a failed open and print the error text.
std::unique_ptr<engine::SoundFile> Decoder(const std::vector<std::uint8_t>& bytes, std::string* error) {
    auto text = std::make_shared<const std::string>(bytes.begin(), bytes.end());
    return engine::SoundFile::Open(engine::files::MemoryStream(text), "encoded", error);
}

std::vector<std::int16_t> DecodeAll(engine::SoundFile& file) {
    // The 64 spare samples hold the 32 extra frames requested below for up to two channels. Asking
    // for more than frames() exposes a decoder that yields more sound than it announces.
    std::vector<std::int16_t> out(static_cast<std::size_t>(file.frames() * file.channels()) + 64);
    const std::size_t got = file.Read(out.data(), static_cast<std::size_t>(file.frames()) + 32);
    // Read counts frames, while the vector counts samples, hence the multiplication by the channel
    // count.
    out.resize(got * static_cast<std::size_t>(file.channels()));
    return out;
}

// Signal against error, in dB, of the decoded samples against what was written.
double SignalToError(const std::vector<float>& written, const std::vector<std::int16_t>& decoded) {
    double signal = 0, error = 0;
    // Compares only the part both have, so a wrong length does not show here; the callers check
    // sizes separately.
    for (std::size_t i = 0; i < written.size() && i < decoded.size(); ++i) {
        const double d = double(decoded[i]) / 32767.0;
        signal += double(written[i]) * written[i];
        error += (d - written[i]) * (d - written[i]);
    }
    // The floor keeps a perfect match from dividing by zero. 20 dB means the error holds a
    // hundredth of the signal's energy, 60 dB a millionth.
    return 10.0 * std::log10(signal / std::max(error, 1e-20));
}

struct Case {
    const char* name;
    SoundEncoding encoding;
    int channels;
    int frames;
    // In dB, as a strict lower bound. The lossless-format case asks for 60, since it loses only
    // 16-bit rounding; Vorbis discards detail, so its limits are 20 and 10.
    double minimumSignalToError;
};

class SoundEncoderRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(SoundEncoderRoundTrip, DecodesToTheSameLengthAndNearlyTheSameSamples) {
    const Case& c = GetParam();
    const std::vector<float> samples = Chord(c.frames, c.channels);
    std::string error;
    const std::vector<std::uint8_t> bytes =
        engine::EncodeSound(samples, c.channels, kRate, SoundEncodeOptions{c.encoding, 0.4}, &error);
    // Stops the test here, because everything after it needs encoded bytes to open.
    ASSERT_FALSE(bytes.empty()) << error;
    auto file = Decoder(bytes, &error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->channels(), c.channels);
    EXPECT_EQ(file->sampleRate(), kRate);
    // Lengths are what the game's loop timing and the manifest rely on.
    EXPECT_EQ(file->frames(), c.frames);
    const std::vector<std::int16_t> decoded = DecodeAll(*file);
    // Counts samples over all channels, so it catches a stream that announces the right frame
    // count but delivers fewer or more.
    EXPECT_EQ(decoded.size(), samples.size());
    EXPECT_GT(SignalToError(samples, decoded), c.minimumSignalToError);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundEncoderRoundTrip,
                         testing::Values(Case{"wav_mono", SoundEncoding::Wav16, 1, 22050, 60.0},
                                         Case{"vorbis_mono", SoundEncoding::OggVorbis, 1, 22050, 20.0},
                                         Case{"vorbis_stereo", SoundEncoding::OggVorbis, 2, 3 * kRate, 20.0},
                                         // Shorter than one Vorbis block.
                                         Case{"vorbis_short", SoundEncoding::OggVorbis, 1, 300, 10.0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SoundEncoder, VorbisIsSmallerAndTheSameBytesEveryTime) {
    const std::vector<float> samples = Chord(2 * kRate, 2);
    const std::vector<std::uint8_t> first = engine::EncodeSound(samples, 2, kRate, {});
    const std::vector<std::uint8_t> second = engine::EncodeSound(samples, 2, kRate, {});
    ASSERT_FALSE(first.empty());
    // Every Ogg page carries a stream serial number, so one picked at random per call would
    // already make these two differ.
    EXPECT_EQ(first, second);
    const std::vector<std::uint8_t> wav =
        engine::EncodeSound(samples, 2, kRate, SoundEncodeOptions{SoundEncoding::Wav16});
    // Two seconds of 16-bit stereo take 352,800 bytes plus a header, so the Vorbis result must
    // stay under roughly 70 kB.
    EXPECT_LT(first.size() * 5, wav.size());
}

TEST(SoundEncoder, RefusesWhatItCannotWrite) {
    // Thirty samples divide evenly into one or three channels, so in the rows that use them only
    // the channel count or the rate can be the reason for refusal.
    const std::vector<float> three(30, 0.1f);
    struct Bad {
        std::vector<float> samples;
        int channels;
        int rate;
        // Text that must appear in the error message, so a refusal for some other reason fails the
        // test.
        const char* why;
    } cases[] = {
        {three, 3, kRate, "3 channels"},
        {{}, 1, kRate, "no whole frames"},
        {std::vector<float>(5, 0.1f), 2, kRate, "no whole frames"},
        {three, 1, 0, "sample rate"},
        {three, 1, -44100, "sample rate"},
    };
    for (const Bad& b : cases) {
        std::string error;
        EXPECT_TRUE(engine::EncodeSound(b.samples, b.channels, b.rate, {}, &error).empty()) << b.why;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

TEST(SoundEncoder, OutOfRangeSamplesAreClippedNotWrapped) {
    // Scaled by 8, the chord peaks near 4.8, far outside the range of -1 to 1.
    std::vector<float> loud = Chord(4410, 1);
    for (float& v : loud) v *= 8.0f;
    // Converting NaN to an integer is undefined in C++, so the encoder has to handle it
    // explicitly; the test expects silence at that sample.
    loud[100] = std::nanf("");
    const std::vector<std::uint8_t> bytes =
        engine::EncodeSound(loud, 1, kRate, SoundEncodeOptions{SoundEncoding::Wav16});
    std::string error;
    auto file = Decoder(bytes, &error);
    ASSERT_NE(file, nullptr) << error;
    const std::vector<std::int16_t> decoded = DecodeAll(*file);
    ASSERT_EQ(decoded.size(), loud.size());
    EXPECT_EQ(decoded[100], 0);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        if (std::isfinite(loud[i]) && std::fabs(loud[i]) > 1.0f) {
            // A wrapped 1.2 would become 39320 - 65536 = -26216, whose size falls short of 32700,
            // while a clipped one sits at the limit.
            ASSERT_GE(std::abs(int(decoded[i])), 32700) << "sample " << i << " wrapped";
        }
    }
}

TEST(FixOggSerial, RewritesEveryPageSoTheFileStillDecodes) {
    std::vector<std::uint8_t> bytes = engine::EncodeSound(Chord(kRate, 1), 1, kRate, {});
    ASSERT_TRUE(engine::FixOggSerial(bytes, 0x01020304u));
    int pages = 0;
    // An Ogg page header is at least 27 bytes long, so this bound keeps the serial field inside
    // the buffer for every match.
    for (std::size_t at = 0; at + 27 <= bytes.size(); ++at) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) continue;
        ++pages;
        // The serial is stored in bytes 14 to 17, lowest byte first, so 0x01020304 starts with 04
        // and ends with 01.
        EXPECT_EQ(bytes[at + 14], 0x04);
        EXPECT_EQ(bytes[at + 17], 0x01);
    }
    // Vorbis puts its first header alone on a page, and audio starts on a fresh page after the
    // remaining headers, which makes three at the least.
    EXPECT_GE(pages, 3);
    // libogg drops a page whose checksum is wrong, so a bad checksum loses the headers or the audio.
    std::string error;
    auto file = Decoder(bytes, &error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(DecodeAll(*file).size(), std::size_t(kRate));
}

TEST(FixOggSerial, LeavesWhatIsNotOneOggStreamAlone) {
    const std::vector<std::uint8_t> good = engine::EncodeSound(Chord(kRate, 1), 1, kRate, {});
    // Losing ten bytes leaves the last page shorter than its header says.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 10);
    std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'o', 'g', 'g'};
    std::vector<std::uint8_t> twoStreams = good;
    std::vector<std::uint8_t> other = good;
    ASSERT_TRUE(engine::FixOggSerial(other, 7));
    twoStreams.insert(twoStreams.end(), other.begin(), other.end());
    for (std::vector<std::uint8_t>* bad : {&cut, &text, &twoStreams}) {
        // A refusal must leave the buffer untouched, even when the pages before the problem are
        // well formed, so the copy is taken before the call.
        const std::vector<std::uint8_t> before = *bad;
        EXPECT_FALSE(engine::FixOggSerial(*bad, 1));
        EXPECT_EQ(*bad, before);
    }
    std::vector<std::uint8_t> empty;
    EXPECT_FALSE(engine::FixOggSerial(empty, 1));
}

}  // namespace
