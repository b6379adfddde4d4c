// The synthesized clips as the build wrote them into the resources.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/content/sounds/SoundSet.h"
#include "game/content/sounds/Synth.h"

namespace {

namespace fs = std::filesystem;
using tapway::sounds::Sound;
using tapway::sounds::SoundKind;

// The environment variable wins over the directory compiled in, so the same binary can check
// another resource tree.
fs::path SoundsDir() {
    const char* res = std::getenv("TAPWAY_RESOURCES");
    return res ? fs::path(res) / "sounds" : fs::path(TAPWAY_TEST_SOUNDS_DIR);
}

struct Decoded {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    bool ok = false;
};

Decoded Read(const fs::path& path) {
    Decoded w;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &w.info);
    if (!f) return w;
    w.samples.resize(std::size_t(w.info.frames * w.info.channels));
    w.ok = sf_readf_float(f, w.samples.data(), w.info.frames) == w.info.frames;
    sf_close(f);
    return w;
}

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

double Rms(const std::vector<float>& s) {
    double e = 0.0;
    for (float v : s) e += double(v) * v;
    // An empty clip gives 0 instead of a division by zero.
    return s.empty() ? 0.0 : std::sqrt(e / double(s.size()));
}

// Converts an amplitude to decibels: 1.0 is 0 dB and 0.5 about -6 dB. The floor of 1e-12 turns
// pure silence into -240 dB, where the logarithm of 0 would be minus infinity.
float Db(double v) { return float(20.0 * std::log10(std::max(v, 1e-12))); }

// The jump from the last frame back to the first, against the usual jumps between neighbours inside the
// track (the 99.9th percentile): a loop seam that clicks stands far above them.
double SeamRatio(const std::vector<float>& s, int channels) {
    const std::size_t frames = s.size() / std::size_t(channels);
    // The channels are compared separately and the worst seam counts, since a click in one ear is
    // enough. The ordinary steps of all channels go into one list.
    double worstSeam = 0.0;
    std::vector<float> steps;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](std::size_t i) { return s[i * std::size_t(channels) + std::size_t(c)]; };
        worstSeam = std::max(worstSeam, double(std::fabs(at(0) - at(frames - 1))));
        for (std::size_t i = 1; i < frames; ++i) steps.push_back(std::fabs(at(i) - at(i - 1)));
    }
    auto nth = steps.begin() + std::ptrdiff_t(double(steps.size()) * 0.999);
    // Only one rank is needed, so a partial ordering does instead of a full sort.
    std::nth_element(steps.begin(), nth, steps.end());
    // The floor keeps a constant track, whose steps are all 0, from dividing by zero. A result of
    // 1 or less means the seam is no larger than the steps found inside the track.
    return worstSeam / std::max(double(*nth), 1e-6);
}

const std::vector<Sound>& Rendered() {
    // Rendering happens once, on the first call, and the tests share the result. The vector lives
    // until the program ends, so pointers into it stay valid.
    static const std::vector<Sound> sounds = tapway::sounds::RenderAll();
    return sounds;
}

TEST(SynthSounds, EveryClipTheGameNeedsWasWritten) {
    std::map<std::string, int> groups;
    for (const Sound& s : Rendered()) {
        EXPECT_TRUE(fs::is_regular_file(SoundsDir() / s.file)) << s.file;
        ++groups[s.group];
    }
    struct Need {
        const char* group;
        int atLeast;
    };
    const Need needs[] = {{"click", 1},      {"turn", 1},      {"jump", 1},           {"diamond", 1},
                          {"artefact", 1},   {"level_won", 1}, {"chapter_won", 1},    {"world_won", 1},
                          {"level_lost", 1}, {"purchase", 1},  {"footsteps_soft", 4}, {"footsteps_metal", 4},
                          {"menu", 2},       {"gameplay", 2}};
    for (const Need& n : needs) EXPECT_GE(groups[n.group], n.atLeast) << n.group;
}

TEST(SynthSounds, ManifestListsEveryFileWithItsKind) {
    std::ifstream in(SoundsDir() / "manifest.json");
    ASSERT_TRUE(in) << "no manifest in " << SoundsDir();
    const nlohmann::json manifest = nlohmann::json::parse(in);
    EXPECT_EQ(manifest.at("sampleRate"), 44100);
    const auto& list = manifest.at("sounds");
    ASSERT_EQ(list.size(), Rendered().size());
    // The manifest must list the sounds in the order they are rendered, as entries are matched by
    // index. The size check above keeps that index within both lists.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Sound& s = Rendered()[i];
        EXPECT_EQ(list[i].at("file"), s.file);
        EXPECT_EQ(list[i].at("kind"), std::string(tapway::sounds::KindName(s.kind)));
        EXPECT_EQ(list[i].at("loop"), s.kind == SoundKind::Music);
        // Samples are interleaved, so the frame count is the sample count divided by the channels.
        EXPECT_EQ(list[i].at("frames"), s.samples.size() / std::size_t(s.channels));
    }
}

TEST(SynthSounds, FilesAt44kHzOfTheRenderedLengthAudibleAndBelowFullScale) {
    for (const Sound& s : Rendered()) {
        SCOPED_TRACE(s.file);
        const Decoded w = Read(SoundsDir() / s.file);
        ASSERT_TRUE(w.ok);
        const bool wav = fs::path(s.file).extension() == ".wav";
        EXPECT_EQ(w.info.format, wav ? SF_FORMAT_WAV | SF_FORMAT_PCM_16 : SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        // The music is most of the bytes: never shipped as WAV.
        if (s.kind == SoundKind::Music) {
            EXPECT_FALSE(wav);
        }
        EXPECT_EQ(w.info.samplerate, 44100);
        EXPECT_EQ(w.info.channels, s.channels);
        EXPECT_EQ(std::size_t(w.info.frames), s.samples.size() / std::size_t(s.channels));
        EXPECT_LE(Db(Peak(w.samples)), -1.0f);
        EXPECT_GT(Db(Rms(w.samples)), -35.0f);
    }
}

TEST(SynthSounds, EffectsAreShortAndStartAndEndInSilence) {
    for (const Sound& s : Rendered()) {
        if (s.kind == SoundKind::Music) continue;
        SCOPED_TRACE(s.file);
        const Decoded w = Read(SoundsDir() / s.file);
        ASSERT_TRUE(w.ok);
        const double seconds = double(w.info.frames) / 44100.0;
        EXPECT_LE(seconds, s.kind == SoundKind::Footstep ? 0.4 : 4.0);
        EXPECT_LT(std::fabs(w.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(w.samples.back()), 0.01f);
    }
}

TEST(SynthSounds, MusicLoopsWithoutASeam) {
    int tracks = 0;
    for (const Sound& s : Rendered()) {
        if (s.kind != SoundKind::Music) continue;
        ++tracks;
        SCOPED_TRACE(s.file);
        const Decoded w = Read(SoundsDir() / s.file);
        ASSERT_TRUE(w.ok);
        const double seconds = double(w.info.frames) / 44100.0;
        // Long enough not to repeat quickly, short enough to load fast.
        EXPECT_GE(seconds, 40.0);
        EXPECT_LE(seconds, 60.0);
        EXPECT_LE(SeamRatio(w.samples, w.info.channels), 1.0);
    }
    EXPECT_GE(tracks, 4);
}

double Mean(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += v;
    return s.empty() ? 0.0 : sum / double(s.size());
}

// Samples at the 16-bit limits: a clip that was cut off at full scale.
int AtFullScale(const std::vector<float>& s) {
    // libsndfile reads a 16-bit value as value / 32768, so the highest positive sample is 32767 /
    // 32768. The limit lies one step lower and so covers both ends of the range.
    return int(
        std::count_if(s.begin(), s.end(), [](float v) { return std::fabs(v) >= 32766.0f / 32768.0f; }));
}

TEST(SynthSounds, NoClipCarriesAnOffsetOrClips) {
    for (const Sound& s : Rendered()) {
        SCOPED_TRACE(s.file);
        const Decoded w = Read(SoundsDir() / s.file);
        ASSERT_TRUE(w.ok);
        EXPECT_LT(std::fabs(Mean(w.samples)), 0.01);
        EXPECT_EQ(AtFullScale(w.samples), 0);
    }
}

// The last quarter second of each fanfare, where the final chord rings: a pulse wave that is not centred
// sags the whole chord to one side.
TEST(SynthSounds, FanfaresEndCentredOnZero) {
    for (const Sound& s : Rendered()) {
        if (s.group != "level_won" && s.group != "chapter_won" && s.group != "world_won") continue;
        SCOPED_TRACE(s.file);
        const std::size_t frames = s.samples.size() / std::size_t(s.channels);
        // 11025 frames are a quarter of a second at 44.1 kHz. A shorter clip is taken whole, as
        // the subtraction would wrap around on an unsigned type.
        const std::size_t from = frames > 11025 ? frames - 11025 : 0;
        const std::vector<float> tail(s.samples.begin() + std::ptrdiff_t(from * std::size_t(s.channels)),
                                      s.samples.end());
        EXPECT_LT(std::fabs(Mean(tail)), 0.01);
    }
}

TEST(SynthSounds, PulseWaveIsCentredOnZero) {
    double sum = 0.0;
    // With 100 points per cycle, 44100 points are exactly 441 whole cycles, so no partial cycle
    // shifts the mean.
    const int n = 44100;
    for (int i = 0; i < n; ++i)
        sum += tapway::sounds::Oscillator(tapway::sounds::Wave::Pulse25, double(i) / 100.0, 1.0 / 100.0);
    EXPECT_NEAR(sum / n, 0.0, 1e-3);
}

// The loudness of a clip in 5 ms frames over its first 250 ms, scaled to its peak: the shape of a step.
std::vector<double> Envelope(const Sound& s) {
    // 220 samples are about 5 ms at 44.1 kHz, and 50 such frames cover 11000 samples. Only the
    // first channel is measured. Past the end of a short clip nothing is added, so the missing
    // part counts as silence.
    const std::size_t frame = 220, frames = 50, channels = std::size_t(s.channels);
    std::vector<double> e(frames, 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (std::size_t i = f * frame; i < (f + 1) * frame && i * channels < s.samples.size(); ++i)
            sum += double(s.samples[i * channels]) * s.samples[i * channels];
        e[f] = std::sqrt(sum / double(frame));
    }
    const double peak = *std::max_element(e.begin(), e.end());
    // Scaling by the peak takes loudness out of the comparison, so two steps that differ only in
    // volume look the same. The floor avoids dividing by zero for a silent clip.
    for (double& v : e) v /= std::max(peak, 1e-9);
    return e;
}

// Armour steps that sound alike make the run monotonous: each pair must differ in the shape of the step
// (a second knock, how long the plate rings), not only in a slightly shifted pitch. Four copies of one
// step with shifted pitches differ by under 0.01.
TEST(SynthSounds, MetalFootstepsDiffer) {
    std::vector<const Sound*> steps;
    for (const Sound& s : Rendered())
        if (s.group == "footsteps_metal") steps.push_back(&s);
    ASSERT_GE(steps.size(), 4u);
    for (std::size_t a = 0; a < steps.size(); ++a)
        for (std::size_t b = a + 1; b < steps.size(); ++b) {
            // Each pair is compared once: four steps give six pairs. The distance is the mean
            // absolute difference over the 50 envelope frames, between 0 and 1.
            const std::vector<double> x = Envelope(*steps[a]), y = Envelope(*steps[b]);
            double distance = 0;
            for (std::size_t i = 0; i < x.size(); ++i) distance += std::fabs(x[i] - y[i]);
            distance /= double(x.size());
            // Printed for passing pairs too, so the margin above the limit can be seen when the
            // synthesis changes.
            std::printf("%s vs %s: envelopes differ by %.3f\n", steps[a]->file.c_str(),
                        steps[b]->file.c_str(), distance);
            EXPECT_GT(distance, 0.015)
                << steps[a]->file << " and " << steps[b]->file << " are near-identical";
        }
}

TEST(SynthSounds, TheSeamMeasureCatchesACutLoop) {
    // A tone stopped at an arbitrary sample, as a naive loop would be.
    tapway::sounds::Mix cut(1, 44100, false);
    cut.AddTone(
        0.0, tapway::sounds::Tone{.frequency = 447.3, .held = 2.0f, .envelope = {0.01f, 0.0f, 1.0f, 0.0f}});
    // A cut loop must score above 3, far from the limit of 1.0 that the music has to meet. This
    // shows that the measure can tell the two apart and that the music test does not pass for
    // nothing.
    EXPECT_GT(SeamRatio(cut.samples(), 1), 3.0);
    // The same tone rendered around the loop joins up.
    tapway::sounds::Mix wrapped(1, 44100, true);
    wrapped.AddTone(
        0.5, tapway::sounds::Tone{.frequency = 447.3, .held = 0.6f, .envelope = {0.05f, 0.0f, 1.0f, 0.2f}});
    EXPECT_LE(SeamRatio(wrapped.samples(), 1), 1.0);
}

TEST(SynthSounds, SameBytesOnEveryRun) {
    for (const Sound& s : Rendered()) {
        SCOPED_TRACE(s.file);
        const std::vector<std::uint8_t> now = tapway::sounds::Encode(s);
        ASSERT_FALSE(now.empty());
        const std::vector<char> built = Bytes(SoundsDir() / s.file);
        ASSERT_EQ(now.size(), built.size());
        EXPECT_TRUE(std::equal(now.begin(), now.end(), built.begin(),
                               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    }
    const std::vector<char> manifest = Bytes(SoundsDir() / "manifest.json");
    EXPECT_EQ(std::string(manifest.begin(), manifest.end()), tapway::sounds::Manifest(Rendered()));
}

}  // namespace
