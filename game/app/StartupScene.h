#pragma once
// The start-up scene: the lasting managers of the whole run, the logo and the hand-over to `nextScene`.
#include <string>

namespace engine {
class Engine;
}

namespace tapway {

inline constexpr const char* kStartupSceneName = "Startup";

void RegisterStartupScene(engine::Engine& engine, const std::string& nextScene);

}  // namespace tapway
