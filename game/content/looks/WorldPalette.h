#pragma once
// Colours of each world, shared by its 3D looks and the menu's pictures of it.
#include "engine/core/Math.h"

namespace tapway::looks {

struct Palette {
    engine::Vec4 road, roadEdge, narrow, start, decoration, decorationTop, ground, fog, ambient, skyTop;
};
// World 0-2; others are clamped.
const Palette& WorldPalette(int world);

}  // namespace tapway::looks
