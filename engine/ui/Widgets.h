#pragma once
// Small builders for the usual UI pieces, so screens read as layout rather than plumbing.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// The shape's sprite from the running UI (plain white without one).
Sprite SpriteOf(SpriteShape shape);
// An image of `shape` in `color` on `object` (rounded panels are 9-sliced).
Image& AddPanel(Object& object, SpriteShape shape, Vec4 color);
// A child UI object placed at `anchor` of its parent, its pivot on the anchor, offset by `position`.
Object& AddBox(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
// A text child that fills its parent and lets taps through.
Text& AddLabel(Object& parent, const std::string& name, const std::string& content, int fontSize,
               Vec4 color = {1, 1, 1, 1});

}  // namespace engine::ui
