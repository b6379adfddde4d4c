#pragma once
// The nine character figures, composed from primitives: each has its own body shape, colours and headgear.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tapway::looks {

// The model of character 0-8 under `parent`, with its animator and motion; returns the model's root.
engine::Object& BuildCharacterModel(engine::Transform& parent, int characterIndex);

}  // namespace tapway::looks
