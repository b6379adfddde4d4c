/*
 * Renders the whole sound set in memory, encodes it and writes the files with a JSON manifest that
 * describes them. WriteAll drives this: it renders everything first, then encodes and writes one
 * sound at a time, and stops at the first failure. Failures come back as false or an empty result,
 * with a message in error if the caller passed one.
 */
#include "game/content/sounds/SoundSet.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/audio/SoundEncoder.h"
#include "game/content/sounds/Synth.h"

namespace tapway::sounds {
namespace {

bool WriteFile(const std::filesystem::path& path, const void* data, std::size_t size, std::string* error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    // Tested only after close, so a failed open, write or final flush is caught here.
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
    // Reached only by a value outside the enumerators.
    return "effect";
}

std::vector<Sound> RenderAll() {
    std::vector<Sound> all = RenderEffects();
    for (auto* part : {&RenderFootsteps, &RenderMusic}) {
        std::vector<Sound> more = (*part)();
        std::move(more.begin(), more.end(), std::back_inserter(all));
    }
    return all;
}

std::vector<std::uint8_t> Encode(const Sound& sound, std::string* error) {
    // The file name alone decides the format, so renaming a sound can change its encoding.
    const bool wav = std::filesystem::path(sound.file).extension() == ".wav";
    const engine::SoundEncodeOptions options{
        wav ? engine::SoundEncoding::Wav16 : engine::SoundEncoding::OggVorbis, 0.4};
    std::string why;
    std::vector<std::uint8_t> bytes =
        engine::EncodeSound(sound.samples, sound.channels, kSampleRate, options, &why);
    // An empty result is the failure signal that WriteAll tests for.
    if (bytes.empty() && error) *error = sound.file + ": " + why;
    return bytes;
}

std::string Manifest(const std::vector<Sound>& sounds) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Sound& s : sounds) {
        // samples holds the values of all channels, so a stereo sound has half as many frames.
        // channels must not be zero.
        const std::size_t frames = s.samples.size() / std::size_t(s.channels);
        list.push_back({{"file", s.file},
                        {"kind", std::string(KindName(s.kind))},
                        {"group", s.group},
                        {"channels", s.channels},
                        {"frames", frames},
                        {"seconds", std::round(double(frames) / kSampleRate * 1e4) / 1e4},
                        {"loop", s.loop}});
    }
    const nlohmann::ordered_json manifest{{"sampleRate", kSampleRate}, {"sounds", std::move(list)}};
    return manifest.dump(2) + "\n";
}

bool WriteAll(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    const std::vector<Sound> sounds = RenderAll();
    for (const Sound& s : sounds) {
        const std::vector<std::uint8_t> bytes = Encode(s, error);
        if (bytes.empty()) return false;
        if (!WriteFile(dir / s.file, bytes.data(), bytes.size(), error)) return false;
    }
    // Written last, so a failure above leaves no new manifest, though sound files already written
    // stay in place.
    const std::string manifest = Manifest(sounds);
    return WriteFile(dir / "manifest.json", manifest.data(), manifest.size(), error);
}

}  // namespace tapway::sounds
