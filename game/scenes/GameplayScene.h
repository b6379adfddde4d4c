#pragma once
// The "Gameplay" scene: the character rig, camera, companion, ground, world colours, screens, tap area and
// the level content the chapter's levels are built from.
namespace tapway {

inline constexpr const char* kGameplaySceneName = "Gameplay";

void BuildGameplayScene();

}  // namespace tapway
