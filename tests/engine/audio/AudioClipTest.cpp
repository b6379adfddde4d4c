/*
 * Builds small sound files in a temporary folder, loads them through AudioClip and checks the
 * samples and properties of good files and the errors of bad ones. Fixtures are written with
 * libsndfile, or as raw bytes where a damaged or misleading header is needed. Other tests cover
 * the length limits, the memory budget shared by living clips, and clips made straight from
 * samples. Log listener, resource root and decoded budget are state of the whole process, so each
 * test must put back or release what it takes.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running at the same time out of each other's files. Tests
// within one process share the folder, so their file names must differ.
fs::path FixtureDir() {
    const fs::path dir = fs::path(testing::TempDir()) / ("audio_clip_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// Samples are interleaved, and the second channel is the first one negated, so swapped or
// duplicated channels change the values. The tone is 440 Hz at a rate of 22050.
std::vector<float> Sine(int frames, int channels, float amplitude) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * float(i) / 22050.0f);
        for (int c = 0; c < channels; ++c) out.push_back(c == 0 ? v : -v);
    }
    return out;
}

// ASSERT_NE returns from this helper only, so the calling test goes on after a failure. It also
// needs the helper to return void.
void WriteSound(const fs::path& path, int format, int channels, int rate, const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // sf_writef_float counts frames, not single values, hence the division: 22050 stereo values
    // are 11025 frames.
    sf_writef_float(f, samples.data(), sf_count_t(samples.size() / std::size_t(channels)));
    // Closing completes the header with the final length, so the file is not ready to load before
    // this.
    sf_close(f);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Collects error messages for as long as it lives and keeps expected errors off the test output.
// The log holds this object's address, so it must stay in place until its destructor has run.
struct LogCapture {
    LogCapture() {
        engine::log::SetEchoToStderr(false);
        // The listener is a plain function with a void pointer, so the lambda cannot capture and
        // finds the object through self.
        engine::log::SetListener(
            [](engine::log::Level level, std::string_view text, void* self) {
                if (level == engine::log::Level::Error)
                    static_cast<LogCapture*>(self)->errors.emplace_back(text);
            },
            this);
    }
    ~LogCapture() {
        // Members are destroyed after this body, so the listener is gone before the errors vector
        // is.
        engine::log::SetListener(nullptr, nullptr);
        engine::log::SetEchoToStderr(true);
    }
    std::vector<std::string> errors;
};

struct GoodFile {
    const char* name;
    int format;
    int channels;
    // Selects the comparison: sample by sample when false, overall loudness when true.
    bool lossy;
};

class AudioClipGoodFile : public testing::TestWithParam<GoodFile> {};

TEST_P(AudioClipGoodFile, LoadsSamplesRateChannelsAndLength) {
    const GoodFile& p = GetParam();
    const fs::path path = FixtureDir() / p.name;
    const std::vector<float> written = Sine(11025, p.channels, 0.5f);
    WriteSound(path, p.format, p.channels, 22050, written);

    // A marker text, to show that a successful load leaves the caller's error string as it was.
    std::string error = "untouched";
    const engine::AudioClip clip = engine::AudioClip::Load(path, &error);
    ASSERT_FALSE(clip.empty()) << error;
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(clip.name(), path.stem().string());
    EXPECT_EQ(clip.channels(), p.channels);
    EXPECT_EQ(clip.sampleRate(), 22050);
    // samples() counts frames while data() holds the values of all channels: the stereo file has
    // 11025 of the first and 22050 of the second, and 11025 frames at 22050 Hz last 0.5 s.
    EXPECT_EQ(clip.samples(), 11025u);
    EXPECT_NEAR(clip.length(), 0.5f, 1e-4f);
    ASSERT_EQ(clip.data().size(), written.size());
    if (!p.lossy) {
        // The step is odd, so in the stereo file the index falls on both channels in turn. The
        // tolerance is a little over two steps of a 16-bit sample.
        for (std::size_t i = 0; i < written.size(); i += 97)
            EXPECT_NEAR(clip.data()[i], written[i], 1.0f / 16000);
    } else {
        // Vorbis does not keep exact sample values, so the root mean square is compared instead.
        // For a sine of amplitude 0.5 that is 0.5 / sqrt(2), about 0.354.
        double energy = 0.0;
        for (float s : clip.data()) energy += double(s) * s;
        EXPECT_NEAR(std::sqrt(energy / double(clip.data().size())), 0.5 / std::sqrt(2.0), 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioClipGoodFile,
                         testing::Values(GoodFile{"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, false},
                                         GoodFile{"stereo_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2,
                                                  false},
                                         GoodFile{"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, true}),
                         [](const auto& param_info) {
                             // GoogleTest allows just letters, digits and underscores in these
                             // names, so "mono16.wav" becomes "mono16_wav". The results must also
                             // differ from each other.
                             std::string n = param_info.param.name;
                             for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(AudioClip, BadFilesGiveAnEmptyClipAndOneClearError) {
    const fs::path dir = FixtureDir();
    WriteBytes(dir / "text.wav", "this is not a sound at all, only some words in a file");
    // A RIFF header cut off in the middle of its format chunk.
    WriteBytes(dir / "truncated.wav",
               std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00", 22));
    WriteBytes(dir / "empty.wav", "");
    WriteSound(dir / "three_channels.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 22050, Sine(100, 3, 0.3f));
    // A valid header with zero frames, which has to be refused apart from files that cannot be
    // read at all.
    WriteSound(dir / "no_frames.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, {});
    fs::create_directories(dir / "a_folder.wav");

    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.wav", "file not found"},
        {"text.wav", ""},
        {"truncated.wav", ""},
        {"empty.wav", ""},
        {"three_channels.wav", "3 channels"},
        {"no_frames.wav", "no audio data"},
        {"a_folder.wav", "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew for each case, so the count of one error below belongs to this load alone.
        LogCapture log;
        std::string error;
        const engine::AudioClip clip = engine::AudioClip::Load(dir / c.file, &error);
        EXPECT_TRUE(clip.empty());
        EXPECT_EQ(clip.length(), 0.0f);
        EXPECT_EQ(clip.channels(), 0);
        EXPECT_TRUE(clip.data().empty());
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Stops before the index below if nothing was logged. The one logged line must equal the
        // text handed to the caller.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_EQ(log.errors[0], error);
    }
}

// A small FLAC file whose header is then made to claim `frames` frames at `rate`.
std::string FlacClaiming(const fs::path& path, std::uint64_t frames, std::uint32_t rate) {
    WriteSound(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, Sine(2000, 1, 0.3f));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "fLaC", a block header, then STREAMINFO: 10 bytes of sizes, and 64 bits of 20-bit rate,
    // 3-bit channels - 1, 5-bit bits per sample - 1 and a 36-bit total frame count.
    const std::uint64_t packed = (std::uint64_t(rate) << 44) | (std::uint64_t(0) << 41) |
                                 (std::uint64_t(15) << 36) | (frames & ((std::uint64_t(1) << 36) - 1));
    // The packed fields start at byte 18: 4 for the marker, 4 for the block header and 10 for the
    // sizes. The highest byte goes first, so i = 0 takes bits 56 to 63.
    for (int i = 0; i < 8; ++i) bytes[18 + i] = char((packed >> (56 - 8 * i)) & 0xff);
    WriteBytes(path, bytes);
    return bytes;
}

// A header is never trusted for more than the file can hold, nor for more than any clip of ours needs.
TEST(AudioClip, AHeaderClaimingMoreThanTheFileHoldsIsRefused) {
    const fs::path dir = FixtureDir();
    // The order of the checks matters here. 10 seconds at 655350 Hz and an hour at 44100 Hz are
    // also more than the file holds, yet the messages must name the rate and the length. At 384000
    // Hz the frame count is true and the rate alone is at fault.
    struct Case {
        const char* file;
        std::uint64_t frames;
        std::uint32_t rate;
        const char* reason;
    } cases[] = {
        {"claims_100_seconds.flac", 100 * 44100, 44100, "more than its"},
        {"claims_fast_rate.flac", 100ull * 192000, 192000, "more than its"},
        {"claims_a_wild_rate.flac", 10ull * 655350, 655350, "no usable sample rate"},
        {"past_192_khz.flac", 2000, 384000, "no usable sample rate"},
        {"claims_an_hour.flac", 3600ull * 44100, 44100, "longer than 120 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = FlacClaiming(dir / c.file, c.frames, c.rate);
        // Confirms that the file really is tiny beside its claim: 100 seconds at 44100 Hz would be
        // 4,410,000 frames.
        ASSERT_LT(bytes.size(), 8192u);
        LogCapture log;
        std::string error;
        EXPECT_TRUE(engine::AudioClip::Load(dir / c.file, &error).empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The same file with its true count loads.
    FlacClaiming(dir / "honest.flac", 2000, 22050);
    std::string error;
    const engine::AudioClip honest = engine::AudioClip::Load(dir / "honest.flac", &error);
    ASSERT_FALSE(honest.empty()) << error;
    EXPECT_EQ(honest.samples(), 2000u);
}

// A sound effect (a resource decoded whole) is at most 10 s; a longer file is refused with its path,
// while the same file read as a user file (up to two minutes) loads.
TEST(AudioClip, AnEffectOverTenSecondsIsRefusedWithItsPath) {
    const fs::path dir = FixtureDir() / "effects";
    // Resource names are relative to the root, so "sounds/long.flac" needs this folder inside it.
    fs::create_directories(dir / "sounds");
    // 8000 * 11 values at 8000 Hz last 11 seconds, one past the limit for effects; the second file
    // lasts 9.
    WriteSound(dir / "sounds" / "long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000,
               std::vector<float>(8000 * 11, 0.1f));
    WriteSound(dir / "sounds" / "short.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000,
               std::vector<float>(8000 * 9, 0.1f));
    // The root is shared by the whole process and is put back at the end. The checks in between
    // are EXPECT and not ASSERT, since an early return would leave later tests with this folder as
    // their root.
    const std::string saved = engine::Resources::Root();
    engine::Resources::SetRoot(dir.string());
    LogCapture log;
    std::string error;
    EXPECT_TRUE(engine::AudioClip::LoadResource("sounds/long.flac", &error).empty());
    EXPECT_NE(error.find((dir / "sounds" / "long.flac").string()), std::string::npos) << error;
    EXPECT_NE(error.find("longer than 10 seconds"), std::string::npos) << error;
    EXPECT_FALSE(engine::AudioClip::LoadResource("sounds/short.flac", &error).empty()) << error;
    EXPECT_FALSE(engine::AudioClip::Load(dir / "sounds" / "long.flac", &error).empty()) << error;
    engine::Resources::SetRoot(saved);
}

// Clips decoded whole share one budget while they live: the clip that would pass it is refused with its
// path, and a clip let go gives its share back.
TEST(AudioClip, DecodedClipsShareABudget) {
    const fs::path file = FixtureDir() / "nine_seconds_at_192_khz.flac";
    const int rate = 192000, seconds = 9;
    WriteSound(file, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, rate,
               std::vector<float>(std::size_t(rate) * seconds * 2));
    // Decoded size at 16 bits a sample: 192000 * 9 * 2 * 2 = 6,912,000 bytes. With the 32 MB named
    // in the error, four clips take 27,648,000 bytes and a fifth would make 34,560,000.
    const std::size_t each = std::size_t(rate) * seconds * 2 * sizeof(std::int16_t);
    LogCapture log;
    // Keeps the loaded clips alive, since a clip counts against the budget only while it lives.
    std::vector<engine::AudioClip> held;
    std::string error;
    // Ten is just a ceiling for the loop; the refused load is expected to end it earlier and
    // leaves its message in error.
    for (int i = 0; i < 10; ++i) {
        engine::AudioClip clip = engine::AudioClip::Load(file, &error);
        if (clip.empty()) break;
        held.push_back(std::move(clip));
    }
    ASSERT_FALSE(held.empty()) << error;
    EXPECT_LE(held.size() * each, engine::AudioClip::kDecodedBudgetBytes);
    // One more clip would not have fitted, so the refusal did not come too early. This holds while
    // no other test keeps a decoded clip alive.
    EXPECT_GT((held.size() + 1) * each, engine::AudioClip::kDecodedBudgetBytes);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("32 MB"), std::string::npos) << error;
    held.pop_back();
    EXPECT_FALSE(engine::AudioClip::Load(file, &error).empty()) << error;
}

TEST(AudioClip, FromSamplesChecksItsShape) {
    struct Case {
        const char* what;
        std::size_t count;
        int channels;
        int rate;
        bool ok;
    };
    // 441 mono values and 882 stereo values are both 441 frames, which is 0.01 s at 44100 Hz. 881
    // values cannot be divided into stereo frames.
    const Case cases[] = {
        {"mono", 441, 1, 44100, true},
        {"stereo", 882, 2, 44100, true},
        {"half a stereo frame", 881, 2, 44100, false},
        {"no samples", 0, 1, 44100, false},
        {"three channels", 900, 3, 44100, false},
        {"no rate", 441, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::AudioClip clip =
            engine::AudioClip::FromSamples("tone", std::vector<float>(c.count, 0.25f), c.channels, c.rate);
        EXPECT_EQ(clip.empty(), !c.ok);
        if (c.ok) {
            EXPECT_EQ(clip.name(), "tone");
            EXPECT_NEAR(clip.length(), 0.01f, 1e-6f);
        }
    }
}

TEST(AudioClip, CopiesShareDataAndNonFiniteSamplesBecomeSilence) {
    const engine::AudioClip a =
        engine::AudioClip::FromSamples("a", {0.5f, std::nanf(""), INFINITY, -0.5f}, 1, 8000);
    const engine::AudioClip b = a;
    // Has the same name, rate and cleaned values as the first clip but its own data. The
    // comparison below must find them unequal, so equality means shared data and not equal
    // contents.
    const engine::AudioClip c = engine::AudioClip::FromSamples("a", {0.5f, 0.0f, 0.0f, -0.5f}, 1, 8000);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.data()[1], 0.0f);
    EXPECT_EQ(a.data()[2], 0.0f);
}

}  // namespace
