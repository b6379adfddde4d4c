#pragma once
// A popup over the gameplay scene: a dim backdrop that takes every tap and a panel held by the screen's
// column, `lowered` canvas units below the middle of the window.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tapway {

engine::Object& DimmedPanel(engine::Object& screen, engine::Vec2 size, float lowered);

}  // namespace tapway
