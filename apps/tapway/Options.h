#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Antialiasing.h"

namespace tapway {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool offscreen = false;
    long long frames = -1;  // quit after this many frames; -1: run until closed
    double fixedDt = 1.0 / 60.0;
    bool fixedDtGiven = false;
    std::string dataDir;
    std::string resources;
    std::optional<bool> online;  // --online / --offline
    unsigned long long seed = 1;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool vsync = true;
    int msaaSamples = engine::kAutoSamples;  // anti-aliasing samples; see VideoOptions
    std::string screenshot;
    int screenshotEvery = 0;
    std::string screenshotDir;
    std::string inputScript;
    bool demo = false;
    bool debugPanel = false;  // the tester's panel also in a release build
    std::string scene;        // "generator": the road generator's test scene
    // Gameplay start and autoplay.
    bool autoplay = false;
    bool adviseTaps = false;                // log where the autoplayer would tap; tap and press nothing
    int world = 0, chapter = 0, level = 0;  // 1-based; 0: not given
    int chapters = 1;
    int runs = 0;  // --runs: 0, no limit
    // --autoplay-timing BIAS:JITTER, in milliseconds.
    bool timing = false;
    int timingBiasMs = 0, timingJitterMs = 0;
    std::string report;
    // Replays.
    std::string record;
    std::string replay;
    int language = -1;  // --language: 0 en, 1 ar, 2 fa, 3 hi; -1: the record's
};

// The frame times a run accepts, on the command line and in a replay: a plain decimal in this range.
constexpr double kMinFixedDt = 0.0001, kMaxFixedDt = 1.0;
bool ParseFixedDt(const std::string& text, double& out);

// Parses argv; on a bad option returns nullopt and sets `error` to a message for the player.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace tapway
