#pragma once
// Our small pictures of the worlds on the main menu: the sky, fog and ground, the decorations, and a road
// that turns at right angles with arrows and jewels, as the levels run.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tapway {

// A picture of world `world` (0-2) of `size`, clipped to it, at the parent's centre or where its
// container puts it. Lets taps through.
engine::Object& BuildWorldPicture(engine::Object& parent, int world, engine::Vec2 size);
// A plain rect of colour placed from the parent's centre, letting taps through (a picture's piece, a veil).
engine::Object& FlatRect(engine::Object& parent, const std::string& name, engine::Vec2 position,
                         engine::Vec2 size, engine::Vec4 tint);

}  // namespace tapway
