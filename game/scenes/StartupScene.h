#pragma once
// The start-up scene: the lasting managers of the whole run, the logo and the hand-over to `nextScene`.
#include <string>

namespace engine {
class Engine;
}

namespace tapway {

inline constexpr const char* kStartupSceneName = "Startup";

void RegisterStartupScene(engine::Engine& engine, const std::string& nextScene);

// The managers that live for the whole run (progress store, sound, services, back key), in the current
// scene; the start-up scene makes them, and so does a run that starts straight in a level. Without
// `sound` the sound manager is left for later (the start-up scene makes it once the logo is up).
void CreateLastingManagers(bool sound = true);

}  // namespace tapway
