#pragma once
// Scene content shared by the gameplay scene and the generator's test scene: the level templates with
// the catalogue that builds levels from them, and the character rig.
#include <vector>

#include "engine/core/Object.h"

namespace tapway {

class LevelsGameplayManager;
class PlayerController;

struct LevelContent {
    engine::Ref<engine::Object> templates;  // holder of every template (inactive)
    engine::Ref<LevelsGameplayManager> catalogue;
    engine::Ref<engine::Object> clusterOfJewels;
};
LevelContent BuildLevelContent();

struct PlayerRig {
    engine::Ref<engine::Object> player;
    engine::Ref<PlayerController> controller;
    engine::Ref<engine::Object> models;                   // the holder of the nine models
    std::vector<engine::Ref<engine::Object>> characters;  // the nine models, by character index
};
PlayerRig BuildPlayerRig();

}  // namespace tapway
