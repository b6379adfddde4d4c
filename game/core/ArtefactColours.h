#pragma once
// The artefacts' colours, by artefact index: the models in the levels and the pictures on the pages
// share them.
#include <array>

#include "engine/core/Math.h"
#include "game/core/GlobalData.h"

namespace tapway {

inline constexpr std::array<engine::Vec4, GlobalData::kArtefactCount> kArtefactColours{
    {{1, 0.8f, 0.2f, 1},
     {0.8f, 0.3f, 0.9f, 1},
     {0.2f, 0.9f, 0.7f, 1},
     {1, 0.4f, 0.3f, 1},
     {0.4f, 0.6f, 1, 1},
     {0.9f, 0.9f, 0.9f, 1},
     {1, 0.55f, 0.1f, 1},
     {0.5f, 1, 0.3f, 1},
     {0.95f, 0.3f, 0.6f, 1}}};

}  // namespace tapway
