#pragma once
// The game's UI pieces on a 1080x1920 canvas, in one palette: screens, rounded panels, labels, icons,
// icon buttons, fill bars and page frames. Gameplay screens and menu pages are laid out with these.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace tapway {

class LanguageChangerText;

namespace colour {
constexpr engine::Vec4 kInk{0.07f, 0.09f, 0.16f, 1};
constexpr engine::Vec4 kDim{0.03f, 0.04f, 0.09f, 0.72f};
constexpr engine::Vec4 kPanel{0.13f, 0.16f, 0.27f, 0.96f};
constexpr engine::Vec4 kHud{0.07f, 0.09f, 0.16f, 0.55f};
constexpr engine::Vec4 kGold{0.98f, 0.75f, 0.3f, 1};
constexpr engine::Vec4 kGreen{0.35f, 0.78f, 0.45f, 1};
constexpr engine::Vec4 kBlue{0.3f, 0.62f, 0.95f, 1};
constexpr engine::Vec4 kViolet{0.62f, 0.45f, 0.92f, 1};
constexpr engine::Vec4 kRose{0.93f, 0.42f, 0.45f, 1};
constexpr engine::Vec4 kSlate{0.26f, 0.3f, 0.45f, 1};
constexpr engine::Vec4 kWhite{1, 1, 1, 1};
constexpr engine::Vec4 kSoft{0.78f, 0.82f, 0.92f, 1};
constexpr engine::Vec4 kTrack{0, 0, 0, 0.45f};
constexpr engine::Vec4 kHudText{1.0f, 0.93f, 0.78f, 1};
}  // namespace colour

namespace widgets {

using engine::Object;
using engine::Vec2;
using engine::Vec4;

inline constexpr Vec2 kCentre{0.5f, 0.5f};

// A screen that covers the whole canvas, inactive until wired; its content is placed from the centre.
Object& Screen(Object& canvas, const std::string& name);
// A child placed from the parent's centre.
Object& Box(Object& parent, const std::string& name, Vec2 position, Vec2 size);
// A full-size tint that catches taps, so nothing below the screen reacts; a container leaves it be.
engine::ui::Image& Backdrop(Object& screen, Vec4 tint);
// A rounded panel; it lets taps through unless `catchesTaps`.
Object& Panel(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
              bool catchesTaps = false);
// Texts of widgets (labels, button captions, page titles) may be table keys ("failed.retry"): those follow
// the player's language. Any other string is shown as it stands.
engine::ui::Text& Label(Object& parent, const std::string& name, Vec2 position, Vec2 size,
                        const std::string& text, int fontSize, Vec4 tint = colour::kWhite, bool bold = false);
// A label kept on one line (no word wrap), bold unless told otherwise: captions, names, amounts.
engine::ui::Text& Caption(Object& parent, const std::string& name, Vec2 position, Vec2 size,
                          const std::string& text, int fontSize, Vec4 tint = colour::kWhite,
                          bool bold = true);
// A bare word that takes taps: the text sits on the button's own object (a choice such as ON and OFF,
// coloured by its owner), localised when it is a table key.
engine::ui::Button& WordButton(Object& parent, const std::string& name, Vec2 position, Vec2 size,
                               const std::string& word, int fontSize);
// A drawn shape that lets taps through.
engine::ui::Image& Shape(Object& parent, const std::string& name, engine::ui::SpriteShape shape,
                         Vec2 position, Vec2 size, Vec4 tint = colour::kWhite);
// A square shape named after itself ("StarIcon").
engine::ui::Image& Icon(Object& parent, engine::ui::SpriteShape shape, Vec2 position, float size,
                        Vec4 tint = colour::kWhite);
// Where a button puts its icon and label.
enum class ButtonLayout {
    // Wide buttons: the icon at the leading end, the label in the room after it. Square ones: the icon
    // over a smaller label.
    Fitted,
    // The label across the whole button, an icon before it at the leading end (or centred without a label).
    Centred,
};
// A rounded button with an optional icon (SpriteShape::Count for none) and a label.
engine::ui::Button& MakeButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                               engine::ui::SpriteShape icon, const std::string& label, int fontSize = 44,
                               ButtonLayout layout = ButtonLayout::Fitted);
// A rounded button whose bold caption fills it, wrapped over lines where it is long (tool panels).
engine::ui::Button& TextButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                               const std::string& label, int fontSize);
// The small "AD" badge that marks an offer paid by watching an advertisement.
Object& AdBadge(Object& button, Vec2 position);
// A rounded track with a horizontal fill, returned empty.
engine::ui::Image& FillBar(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint);
// Children of a layout container (engine/ui/Layout.h): the same widgets without a position, since the
// container places them (in a parent that is no container they sit at its centre). A `size` is kept as it
// stands; an ItemSpec instead shares the container's room by its settings, a text measured in its box.
using engine::ui::ItemSpec;
// An empty child.
Object& Box(Object& parent, const std::string& name, Vec2 size);
Object& Box(Object& parent, const std::string& name, const ItemSpec& item);
// A rounded panel.
Object& Panel(Object& parent, const std::string& name, Vec2 size, Vec4 tint, bool catchesTaps = false);
Object& Panel(Object& parent, const std::string& name, const ItemSpec& item, Vec4 tint,
              bool catchesTaps = false);
// A label in its own box (the box is what the container places: HolderOf).
engine::ui::Text& Label(Object& parent, const std::string& name, Vec2 size, const std::string& text,
                        int fontSize, Vec4 tint = colour::kWhite, bool bold = false);
engine::ui::Text& Label(Object& parent, const std::string& name, const ItemSpec& item,
                        const std::string& text, int fontSize, Vec4 tint = colour::kWhite, bool bold = false);
// A one-line caption in its own box.
engine::ui::Text& Caption(Object& parent, const std::string& name, Vec2 size, const std::string& text,
                          int fontSize, Vec4 tint = colour::kWhite, bool bold = true);
engine::ui::Text& Caption(Object& parent, const std::string& name, const ItemSpec& item,
                          const std::string& text, int fontSize, Vec4 tint = colour::kWhite,
                          bool bold = true);
// A bare word that takes taps.
engine::ui::Button& WordButton(Object& parent, const std::string& name, Vec2 size, const std::string& word,
                               int fontSize);
engine::ui::Button& WordButton(Object& parent, const std::string& name, const ItemSpec& item,
                               const std::string& word, int fontSize);
// A drawn shape that lets taps through.
engine::ui::Image& Shape(Object& parent, const std::string& name, engine::ui::SpriteShape shape, Vec2 size,
                         Vec4 tint = colour::kWhite);
// A square shape named after itself.
engine::ui::Image& Icon(Object& parent, engine::ui::SpriteShape shape, float size,
                        Vec4 tint = colour::kWhite);
// A rounded button with an optional icon and a label; the ItemSpec form is built at the item's size.
engine::ui::Button& MakeButton(Object& parent, const std::string& name, Vec2 size, Vec4 tint,
                               engine::ui::SpriteShape icon, const std::string& label, int fontSize = 44,
                               ButtonLayout layout = ButtonLayout::Fitted);
engine::ui::Button& MakeButton(Object& parent, const std::string& name, const ItemSpec& item, Vec4 tint,
                               engine::ui::SpriteShape icon, const std::string& label, int fontSize = 44,
                               ButtonLayout layout = ButtonLayout::Fitted);
// A rounded button whose caption fills it.
engine::ui::Button& TextButton(Object& parent, const std::string& name, Vec2 size, Vec4 tint,
                               const std::string& label, int fontSize);
engine::ui::Button& TextButton(Object& parent, const std::string& name, const ItemSpec& item, Vec4 tint,
                               const std::string& label, int fontSize);
// A rounded track with a horizontal fill, returned empty.
engine::ui::Image& FillBar(Object& parent, const std::string& name, Vec2 size, Vec4 tint);
// The square "BackButton" whose arrow points back against the reading direction (right in Arabic).
engine::ui::Button& BackButton(Object& parent, float size = 150);
// Turns the left arrow icon of a button into a back arrow like BackButton's.
engine::ui::Button& PointsBack(engine::ui::Button& button);

// Pieces of screens built on layout containers (engine/ui/Layout.h): the container arranges them.
// An empty child of a container with a preferred size.
Object& Slot(Object& parent, const std::string& name, Vec2 size);
// An empty child that takes `weight` of the spare room, or a fixed gap of `length` along the container.
Object& Spacer(Object& parent, float weight = 1);
Object& Gap(Object& parent, float length);
// A container child: a column, row or grid of its own, stretched across its parent unless `size` is given.
Object& Group(Object& parent, const std::string& name, const engine::ui::Arrangement& portrait,
              const std::optional<engine::ui::Arrangement>& landscape = std::nullopt, Vec2 size = {0, 0});
// A grid of `columns` columns `cellWidth` wide and `gap` apart, centred as a block, `rowGap` between rows.
engine::ui::Arrangement GridArrangement(int columns, float cellWidth, float gap, float rowGap);
// A row of buttons `height` high, `gap` apart, as wide as its parent's column lets it be.
Object& ButtonRow(Object& parent, const std::string& name, float height, float gap);
// A strip anchored across the top of `page`, `height` high and `inset` below its top edge, holding a row.
Object& TopBar(Object& page, float height, float inset, float sideInset);
// The box a label, caption or button label was made in (what a container places).
Object& HolderOf(engine::ui::Text& label);
// Lets `box` grow to the room its text needs plus `margin` in a container, keeping its size otherwise.
engine::ui::LayoutItem& FitsText(Object& box, engine::ui::Text& text, Vec2 margin);

// The sound switch: a strip with the sound icon, an optional title and the ON and OFF words as buttons,
// each word as wide as it needs.
struct SoundSwitch {
    engine::ui::Button* on = nullptr;
    engine::ui::Button* off = nullptr;
};
SoundSwitch AddSoundSwitch(Object& parent, Vec2 size, const std::string& title, const std::string& onWord,
                           const std::string& offWord, int fontSize, Vec2 wordSize);

// A page of the menu: a canvas group over the whole canvas, shown or faded out by its manager.
engine::ui::CanvasGroup& MenuPage(Object& canvas, const std::string& name, bool shown);

// A page's title bar, a row 150 high along its column: the caller adds the back button, the title taking
// the rest of the width, and what balances the back button at the trailing end.
Object& TitleBar(Object& column);

// A full page over the scene, laid out as a column: first a bar with the back button at its leading end
// and the title across the rest, then what the page adds. The column keeps 125 above the bar and 100 under
// the last row; a landscape arrangement may be given for the page's own.
Object& PageFrame(Object& canvas, const std::string& name, const std::string& title,
                  engine::ui::Button*& back,
                  const std::optional<engine::ui::Arrangement>& landscape = std::nullopt);

}  // namespace widgets
}  // namespace tapway
