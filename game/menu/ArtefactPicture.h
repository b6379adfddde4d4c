#pragma once
// Our drawings of the nine artefacts, matching their 3D looks (crowned orbs, chalices, star crystals),
// and their names.
#include <string>

#include "engine/core/Object.h"

namespace tapway {

inline constexpr int kArtefactPictures = 9;

// A square picture of artefact `index` (0-8) at the parent's centre: in colour when `found`, otherwise a
// dark silhouette with a lock. Lets taps through.
engine::Object& BuildArtefactPicture(engine::Object& parent, const std::string& name, int index, float size,
                                     bool found);
// The text key of the artefact's name ("menu.artefact_name_1" ...).
std::string ArtefactNameKey(int index);

}  // namespace tapway
