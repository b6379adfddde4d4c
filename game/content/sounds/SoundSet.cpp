/*
 * Collects the rendered sounds and writes them to disk as WAV files with a JSON manifest. WriteAll
 * drives the whole path: it creates the folder, calls RenderAll, encodes and writes each sound,
 * and writes the manifest last. The small Put helpers build the WAV header byte by byte, so the
 * output does not depend on the machine's byte order.
 */
#include "game/content/sounds/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "game/content/sounds/Synth.h"

namespace tapway::sounds {
namespace {

// Low byte first, as WAV requires: 0x0102 is stored as 02 01. Bits above the lowest 16 are
// dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Reads exactly four characters and writes no terminator.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    // One check after close() covers a failed open, write or final flush, since the stream keeps
    // its error state. The old content is already gone by then.
    if (!file) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

std::string_view KindName(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect:
            return "effect";
        case SoundKind::Footstep:
            return "footstep";
        case SoundKind::Music:
            return "music";
    }
    return "effect";
}

// The order here is also the order of the manifest. Sounds are moved, so their sample buffers are
// not copied.
std::vector<Sound> RenderAll() {
    std::vector<Sound> all = RenderEffects();
    for (auto* part : {&RenderFootsteps, &RenderMusic}) {
        std::vector<Sound> more = (*part)();
        std::move(more.begin(), more.end(), std::back_inserter(all));
    }
    return all;
}

std::vector<std::uint8_t> EncodeWav16(const Sound& sound) {
    const std::uint32_t channels = static_cast<std::uint32_t>(sound.channels);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after the first 8 bytes: the 44-byte header less 8, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : sound.samples) {
        // Scaling by 32767 keeps both ends in range: 1.0 becomes 32767 and -1.0 becomes -32767.
        // Without the clamp a louder sample would wrap to the opposite sign.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    }
    return out;
}

// Names go in unescaped, so they must not contain quotes or backslashes. Each sound needs a
// channel count above zero for the division into frames.
std::string Manifest(const std::vector<Sound>& sounds) {
    std::ostringstream json;
    json << "{\n  \"sampleRate\": " << kSampleRate << ",\n  \"sounds\": [\n";
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        const std::size_t frames = s.samples.size() / std::size_t(s.channels);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.4f", double(frames) / kSampleRate);
        json << "    {\"file\": \"" << s.file << "\", \"kind\": \"" << KindName(s.kind) << "\", \"group\": \""
             << s.group << "\", \"channels\": " << s.channels << ", \"frames\": " << frames
             << ", \"seconds\": " << seconds << ", \"loop\": " << (s.loop ? "true" : "false") << "}"
             << (i + 1 < sounds.size() ? "," : "") << "\n";
    }
    json << "  ]\n}\n";
    return json.str();
}

// Stops at the first failure and leaves files already written in place. The manifest is written
// only once every sound has succeeded.
bool WriteAll(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    const std::vector<Sound> sounds = RenderAll();
    for (const Sound& s : sounds) {
        const std::vector<std::uint8_t> bytes = EncodeWav16(s);
        if (!WriteFile(dir / s.file, bytes.data(), bytes.size(), error)) return false;
    }
    const std::string manifest = Manifest(sounds);
    return WriteFile(dir / "manifest.json", manifest.data(), manifest.size(), error);
}

}  // namespace tapway::sounds
