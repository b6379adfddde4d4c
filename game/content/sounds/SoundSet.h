#pragma once
// Every sound and music track of the game, rendered by our synthesizer, and how they are written out.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tapway::sounds {

enum class SoundKind { Effect, Footstep, Music };

struct Sound {
    std::string file;  // "turn.ogg": Ogg Vorbis; "click.wav": 16-bit WAV
    SoundKind kind = SoundKind::Effect;
    std::string group;  // "click", "footsteps_soft", "menu", ...
    int channels = 1;
    std::vector<float> samples;  // interleaved, at kSampleRate, peaks below full scale
    bool loop = false;
};

std::string_view KindName(SoundKind kind);

std::vector<Sound> RenderEffects();
std::vector<Sound> RenderFootsteps();
std::vector<Sound> RenderMusic();
std::vector<Sound> RenderAll();

// The file as the game ships it, at kSampleRate, in the encoding its name's extension gives; empty with
// `error` set on failure.
std::vector<std::uint8_t> Encode(const Sound& sound, std::string* error = nullptr);
// Files, kinds, groups, channels, lengths and loop flags, as JSON.
std::string Manifest(const std::vector<Sound>& sounds);
// Writes every sound and manifest.json into `dir` (created when missing).
bool WriteAll(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace tapway::sounds
