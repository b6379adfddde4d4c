#pragma once
// Start-up of the game's scenes: registers the scene builders and starts play where the command line asks.
#include <string>

namespace engine {
class Engine;
}

namespace tapway {

class Autoplayer;

struct GameplayLaunch {
    bool autoplay = false;
    int world = 0, chapter = 0, level = 0;  // 1-based; 0: keep the store's position
    int chapters = 1;                       // chapters autoplay plays before quitting
    std::string report;                     // JSON summary written when autoplay ends
    bool observeOnly = false;               // the autoplayer only keeps the summary (a replay taps)
    int runs = 0;                           // runs autoplay plays before quitting; 0: no limit
    bool timing = false;                    // taps with a person's timing, below
    int timingBiasMs = 0, timingJitterMs = 0;
    unsigned long long timingSeed = 1;
};

void RegisterGameScenes(engine::Engine& engine);

// Needs the progress store. Sets the position to play (whatever its lock state), adds the autoplayer when
// asked, and loads "Gameplay". Returns the autoplayer, if any.
Autoplayer* StartGameplay(engine::Engine& engine, const GameplayLaunch& launch);

// Needs the progress store. Adds the autoplayer when asked (it plays on from the menu as a player would)
// and loads "MainMenu" at once. Returns the autoplayer, if any.
Autoplayer* StartMainMenu(engine::Engine& engine, const GameplayLaunch& launch);

// An autoplayer that only logs where it would tap (Autoplayer::adviseOnly), for a game started as a
// player starts it and driven from outside.
Autoplayer* AddTapAdvisor(engine::Engine& engine);

}  // namespace tapway
