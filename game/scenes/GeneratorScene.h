#pragma once
// The road generator's test scene: a generated road seen from above, the runner on it, and buttons to
// generate a new road, start, retry and export it.
namespace tapway {

inline constexpr const char* kGeneratorSceneName = "Generator";

void BuildGeneratorScene();

}  // namespace tapway
