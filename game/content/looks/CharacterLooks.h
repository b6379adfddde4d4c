#pragma once
// The nine character figures, composed from primitives: each has its own body shape, colours and headgear,
// and wears its power on the chest.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace tapway::looks {

// One mesh of a figure at rest, placed in the model's own space (feet at y 0, facing +z).
struct FigurePiece {
    engine::MeshPtr mesh;
    engine::Mat4 transform{1.0f};
};

// The meshes of character 0-8 standing still, as its model shows them: what portraits are drawn from.
std::vector<FigurePiece> CharacterFigure(int characterIndex);

// The model of character 0-8 under `parent`, with its animator and motion; returns the model's root.
engine::Object& BuildCharacterModel(engine::Transform& parent, int characterIndex);

}  // namespace tapway::looks
