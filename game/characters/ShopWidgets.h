#pragma once
// The shop's own pieces, shared by its page and its two popups: its shades, its buttons, a character's
// portrait, the power badge and an amount with its diamond icon.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace tapway {

class CharacterPortraitTextures;

namespace shop_widgets {

using engine::Object;
using engine::Vec2;
using engine::Vec4;

constexpr Vec4 kShopDim{0.03f, 0.04f, 0.09f, 0.78f};
constexpr Vec4 kShopPanel{0.13f, 0.16f, 0.27f, 0.98f};
constexpr Vec4 kCard{0.17f, 0.2f, 0.33f, 1};
constexpr Vec4 kPill{0, 0, 0, 0.4f};
constexpr Vec4 kShade{0.05f, 0.06f, 0.1f, 0.35f};

// The shop's buttons centre their label across the button.
engine::ui::Button& ShopButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                               const std::string& label, int fontSize = 52,
                               engine::ui::SpriteShape icon = engine::ui::SpriteShape::Count);
engine::ui::Button& ShopButton(Object& parent, const std::string& name, Vec2 size, Vec4 tint,
                               const std::string& label, int fontSize = 52,
                               engine::ui::SpriteShape icon = engine::ui::SpriteShape::Count);

// Character `index`'s portrait, a square of `size`. The forms without a position are for children of a
// layout container, as in widgets::.
engine::ui::Image& Portrait(Object& parent, CharacterPortraitTextures& portraits, int index, Vec2 position,
                            float size);
engine::ui::Image& Portrait(Object& parent, CharacterPortraitTextures& portraits, int index, float size);

// The power in a coloured pill, an icon before its words.
Object& PowerBadge(Object& parent, int index, Vec2 position, Vec2 size, int fontSize);
Object& PowerBadge(Object& parent, int index, Vec2 size, int fontSize);

// An amount whose text starts at `textStart` with a diamond icon kept just past its last digit; `width` is
// room for the digits, kept inside the card or panel.
engine::ui::Text& PriceRow(Object& parent, const std::string& name, Vec2 position, float height, int fontSize,
                           Vec4 tint, float charWidth, float textStart, float width);
engine::ui::Text& PriceRow(Object& parent, const std::string& name, float height, int fontSize, Vec4 tint,
                           float charWidth, float textStart, float width);

// A shape whose centre is kept `offset` from the point `anchor` of `parent` (0..1 on each axis): a badge
// at a corner.
engine::ui::Image& CornerShape(Object& parent, engine::ui::SpriteShape shape, Vec2 anchor, Vec2 offset,
                               Vec2 size, Vec4 tint);

// A popup over the whole of `parent`: a dim that takes every tap outside its panel, arranged as a column.
Object& PopupRoot(Object& parent, const std::string& name);
// The popup's panel in the middle of `root`, `upright` in size, `wide` in a landscape window; it takes taps.
Object& PopupPanel(Object& root, Vec2 upright, Vec2 wide);

// A rounded tint over the whole of `parent`, `inset` in from its edges, that its parent's layout leaves
// where it is: a card's look, a selection frame.
Object& Cover(Object& parent, const std::string& name, Vec4 tint, float inset = 0);

// An empty object over the whole of `parent`, outside its parent's layout: alternatives that take turns in
// one place.
Object& Layer(Object& parent, const std::string& name);

}  // namespace shop_widgets
}  // namespace tapway
