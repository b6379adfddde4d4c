/*
 * Builds the game's UI objects in two steps: a Box overload creates the sized child, then a
 * private helper fills it with a panel, text, image or button. Since only the Box call differs,
 * positioned widgets and container children share the same helper and look alike. Larger pieces
 * such as PageFrame and AddSoundSwitch are composed from these widgets, created in the order the
 * container should place them. Labels start empty and get their words from LocaliseIfKey, or from
 * Localise for the ad badge. The references returned point into the object tree under the given
 * parent and own nothing.
 */
#include "game/content/ui/ScreenWidgets.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/BackArrow.h"
#include "game/localisation/Localise.h"

namespace tapway::widgets {

using namespace engine::ui;

// The caller has to activate the returned screen itself; unlike MenuPage, which stays active and
// is hidden through its CanvasGroup, nothing of it runs until then.
Object& Screen(Object& canvas, const std::string& name) {
    Object& screen = CreateUiObject(name, canvas);
    screen.SetActive(false);  // woken once wired
    RectOf(screen).FillParent();
    return screen;
}

Object& Box(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
    return AddBox(parent, name, kCentre, position, size);
}

Object& Box(Object& parent, const std::string& name, Vec2 size) { return Box(parent, name, {0, 0}, size); }

// The item's size is used twice: at once for the box's own rect, and through the layout item when
// a container arranges it. Only the portrait settings are written.
Object& Box(Object& parent, const std::string& name, const ItemSpec& item) {
    Object& o = Box(parent, name, item.size);
    ItemOf(o).portrait = item;
    return o;
}

Image& Backdrop(Object& screen, Vec4 tint) {
    Object& backdrop = CreateUiObject("Backdrop", screen);
    RectOf(backdrop).FillParent();
    ItemOf(backdrop).ignoreLayout = true;  // an anchor across the screen, even in a container
    // raycastTarget is left as Image sets it, unlike the decorative images here that switch it
    // off, because the backdrop has to take the taps.
    Image& image = backdrop.AddComponent<Image>();
    image.color = tint;
    return image;
}

namespace {

// What each widget puts into the box it is made in, wherever that box came from.
Object& MakePanel(Object& panel, Vec4 tint, bool catchesTaps) {
    // The flag is written in both cases, so a panel's tap behaviour never depends on what AddPanel
    // chose.
    AddPanel(panel, SpriteShape::RoundedRect, tint).raycastTarget = catchesTaps;
    return panel;
}

// Shared by Label and Caption, which differ only in `wraps` and in the default of `bold`. The text
// is created empty and then filled by LocaliseIfKey, which decides whether it is a table key or
// plain words.
Text& MakeLabel(Object& holder, const std::string& text, int fontSize, Vec4 tint, bool bold, bool wraps) {
    Text& label = AddLabel(holder, "Text", "", fontSize, tint);
    label.bold = bold;
    label.wordWrap = wraps;
    LocaliseIfKey(label, text);
    return label;
}

// A label laid out by an ItemSpec is measured by its own text.
Text& Measured(Text& label) {
    // The link goes on the box, not on the text, because the box is what the container places. It
    // therefore suits only labels that are a child of their own box.
    ItemOf(HolderOf(label)).text = label;
    return label;
}

// Text and Button share the object `o`, so there is no inner box: the owner recolours the word
// through the button's own Text, and HolderOf on it would give the parent instead.
Button& MakeWordButton(Object& o, const std::string& word, int fontSize) {
    Text& text = o.AddComponent<Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.wordWrap = false;
    LocaliseIfKey(text, word);
    return o.AddComponent<Button>();
}

Image& MakeShape(Object& o, SpriteShape shape, Vec4 tint) {
    Image& image = AddPanel(o, shape, tint);
    image.raycastTarget = false;
    return image;
}

// PointsBack finds the arrow by this name, so icons must keep being named here; a name spelled out
// elsewhere could drift and leave the arrow unmirrored.
std::string IconName(SpriteShape shape) { return std::string(SpriteShapeName(shape)) + "Icon"; }

}  // namespace

Object& Panel(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
              bool catchesTaps) {
    return MakePanel(Box(parent, name, position, size), tint, catchesTaps);
}
Object& Panel(Object& parent, const std::string& name, Vec2 size, Vec4 tint, bool catchesTaps) {
    return MakePanel(Box(parent, name, size), tint, catchesTaps);
}
Object& Panel(Object& parent, const std::string& name, const ItemSpec& item, Vec4 tint, bool catchesTaps) {
    return MakePanel(Box(parent, name, item), tint, catchesTaps);
}

Text& Label(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
            int fontSize, Vec4 tint, bool bold) {
    return MakeLabel(Box(parent, name, position, size), text, fontSize, tint, bold, true);
}
Text& Label(Object& parent, const std::string& name, Vec2 size, const std::string& text, int fontSize,
            Vec4 tint, bool bold) {
    return MakeLabel(Box(parent, name, size), text, fontSize, tint, bold, true);
}
Text& Label(Object& parent, const std::string& name, const ItemSpec& item, const std::string& text,
            int fontSize, Vec4 tint, bool bold) {
    // Only the ItemSpec forms are measured; the position and size forms keep the box they were
    // given, however long the text is.
    return Measured(MakeLabel(Box(parent, name, item), text, fontSize, tint, bold, true));
}

Text& Caption(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
              int fontSize, Vec4 tint, bool bold) {
    return MakeLabel(Box(parent, name, position, size), text, fontSize, tint, bold, false);
}
Text& Caption(Object& parent, const std::string& name, Vec2 size, const std::string& text, int fontSize,
              Vec4 tint, bool bold) {
    return MakeLabel(Box(parent, name, size), text, fontSize, tint, bold, false);
}
Text& Caption(Object& parent, const std::string& name, const ItemSpec& item, const std::string& text,
              int fontSize, Vec4 tint, bool bold) {
    return Measured(MakeLabel(Box(parent, name, item), text, fontSize, tint, bold, false));
}

Button& WordButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& word,
                   int fontSize) {
    return MakeWordButton(Box(parent, name, position, size), word, fontSize);
}
Button& WordButton(Object& parent, const std::string& name, Vec2 size, const std::string& word,
                   int fontSize) {
    return MakeWordButton(Box(parent, name, size), word, fontSize);
}
Button& WordButton(Object& parent, const std::string& name, const ItemSpec& item, const std::string& word,
                   int fontSize) {
    // Not passed through Measured, since the text sits on the button's own object and HolderOf
    // would attach it to the surrounding container. FitsText with the button as its box does that
    // job in AddSoundSwitch.
    return MakeWordButton(Box(parent, name, item), word, fontSize);
}

Image& Shape(Object& parent, const std::string& name, SpriteShape shape, Vec2 position, Vec2 size,
             Vec4 tint) {
    return MakeShape(Box(parent, name, position, size), shape, tint);
}
Image& Shape(Object& parent, const std::string& name, SpriteShape shape, Vec2 size, Vec4 tint) {
    return MakeShape(Box(parent, name, size), shape, tint);
}

Image& Icon(Object& parent, SpriteShape shape, Vec2 position, float size, Vec4 tint) {
    return Shape(parent, IconName(shape), shape, position, {size, size}, tint);
}
Image& Icon(Object& parent, SpriteShape shape, float size, Vec4 tint) {
    return Shape(parent, IconName(shape), shape, Vec2{size, size}, tint);
}

namespace {

Button& ButtonBase(Object& o, Vec4 tint) {
    AddPanel(o, SpriteShape::RoundedRect, tint);
    return o.AddComponent<Button>();
}

// A button's label taking the rest of the button's row, measured so it never gets less than its words.
void RowLabel(Object& o, Vec2 size, const std::string& label, int fontSize) {
    // The box starts with no width of its own; weight 1 then hands it the row's spare room, and
    // the linked text sets the least it may get.
    Text& caption = Caption(o, "Label", Vec2{0, size.y}, label, fontSize);
    LayoutItem& item = ItemOf(HolderOf(caption));
    item.portrait.weight = 1;
    item.text = caption;
}

// The label across the button, clear of an icon at its leading end (the icon alone sits in the middle).
void LayOutCentred(Object& o, Vec2 size, SpriteShape icon, const std::string& label, int fontSize) {
    // SpriteShape::Count stands for no icon, here and in MakeButtonIn.
    const bool hasIcon = icon != SpriteShape::Count;
    // Returns before a layout is added, so the button is no container and the icon stays at its
    // centre.
    if (hasIcon && label.empty()) {
        Icon(o, icon, size.y * 0.5f);
        return;
    }
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.align = 0;
    // Sizes follow the button's height: at 160 high, the icon is 80, the leading padding 40 and
    // the gap 34. Without an icon the leading padding matches the trailing 10.
    row.padding = {hasIcon ? size.y * 0.25f : 10, 10, 0, 0};
    row.gap = size.y * 0.15f + 10;
    AddLayout(o, row);
    if (hasIcon) Icon(o, icon, size.y * 0.5f);
    RowLabel(o, size, label, fontSize);
    // Called once the icon and label both exist, so the row is arranged with all its children.
    ApplyLayout(o);
}

// Fills the button `o` of `size`: its icon and its label.
Button& MakeButtonIn(Object& o, Vec2 size, Vec4 tint, SpriteShape icon, const std::string& label,
                     int fontSize, ButtonLayout layout) {
    Button& button = ButtonBase(o, tint);
    if (layout == ButtonLayout::Centred) {
        LayOutCentred(o, size, icon, label, fontSize);
        return button;
    }
    // Wide means more than 1.6 times the height: at 160 high the limit is 256, so 300 wide gets a
    // row and 240 wide gets the icon over the label.
    const bool wide = size.x > size.y * 1.6f;
    // Half the height, capped at 110, which takes effect on buttons more than 220 high.
    const float iconSize = std::min(size.y * 0.5f, 110.0f);
    const bool hasIcon = icon != SpriteShape::Count;
    if (wide) {
        // The icon at the leading end, the label in the room after it; both swap ends right to left.
        Arrangement row;
        row.kind = LayoutKind::Row;
        row.align = 0;
        row.gap = 10;
        // Puts the icon's centre at 0.55 of the height from the leading edge whatever its size: at
        // 160 high the icon is 80 and the padding 88 - 40 = 48, so its centre lies at 88.
        row.padding = {hasIcon ? size.y * 0.55f - iconSize / 2 : 20, 20, 0, 0};
        AddLayout(o, row);
        if (hasIcon) Icon(o, icon, iconSize);
        if (!label.empty()) RowLabel(o, size, label, fontSize);
        ApplyLayout(o);
        return button;
    }
    // Without a row, the offsets count from the button's centre, upwards positive. At 160 high
    // with a label, the icon moves up 19.2 and the caption down 48; without a label the icon stays
    // in the middle. The caption is held to size 38 to suit its 60 high box.
    if (hasIcon) Icon(o, icon, {0, label.empty() ? 0 : size.y * 0.12f}, iconSize);
    if (!label.empty()) Caption(o, "Label", {0, -size.y * 0.3f}, {size.x, 60}, label, std::min(fontSize, 38));
    return button;
}

Button& MakeTextButton(Object& o, Vec4 tint, const std::string& label, int fontSize) {
    Button& button = ButtonBase(o, tint);
    // The caption is made straight on the button with no box between, so HolderOf on it returns
    // the button itself.
    Text& caption = AddLabel(o, "Label", "", fontSize);
    caption.bold = true;
    LocaliseIfKey(caption, label);
    return button;
}

}  // namespace

Button& MakeButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   SpriteShape icon, const std::string& label, int fontSize, ButtonLayout layout) {
    return MakeButtonIn(Box(parent, name, position, size), size, tint, icon, label, fontSize, layout);
}
Button& MakeButton(Object& parent, const std::string& name, Vec2 size, Vec4 tint, SpriteShape icon,
                   const std::string& label, int fontSize, ButtonLayout layout) {
    return MakeButtonIn(Box(parent, name, size), size, tint, icon, label, fontSize, layout);
}
Button& MakeButton(Object& parent, const std::string& name, const ItemSpec& item, Vec4 tint, SpriteShape icon,
                   const std::string& label, int fontSize, ButtonLayout layout) {
    // The proportions inside are worked out once from item.size. If the container gives the button
    // another size, the icon size, the padding and the choice between row and stack stay as built.
    return MakeButtonIn(Box(parent, name, item), item.size, tint, icon, label, fontSize, layout);
}

Button& TextButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   const std::string& label, int fontSize) {
    return MakeTextButton(Box(parent, name, position, size), tint, label, fontSize);
}
Button& TextButton(Object& parent, const std::string& name, Vec2 size, Vec4 tint, const std::string& label,
                   int fontSize) {
    return MakeTextButton(Box(parent, name, size), tint, label, fontSize);
}
Button& TextButton(Object& parent, const std::string& name, const ItemSpec& item, Vec4 tint,
                   const std::string& label, int fontSize) {
    return MakeTextButton(Box(parent, name, item), tint, label, fontSize);
}

// `position` counts from the button's centre, as for other boxes, so the caller has to work out
// the corner from the button's size.
Object& AdBadge(Object& button, Vec2 position) {
    Object& badge = Box(button, "AdLabel", position, {96, 60});
    ItemOf(badge).ignoreLayout = true;  // on the button's corner, not one of its row's icon and words
    AddPanel(badge, SpriteShape::RoundedRect, colour::kRose).raycastTarget = false;
    Text& text = AddLabel(badge, "Text", "", 36, colour::kWhite);
    text.bold = true;
    text.wordWrap = false;
    Localise(text, "offer.ad");
    return badge;
}

namespace {

// Returns the fill, not the track, because the owner drives fillAmount on it; the track is its
// parent. The colour is left to the FillBar overloads.
Image& MakeFillBar(Object& track) {
    AddPanel(track, SpriteShape::RoundedRect, colour::kTrack).raycastTarget = false;
    track.AddComponent<RectMask>();  // the fill may run a little past full
    Object& fillObject = CreateUiObject("Fill", track);
    RectOf(fillObject).FillParent({6, 6});
    Image& fill = fillObject.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::FillOrigin::Left;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    return fill;
}

}  // namespace

Image& FillBar(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Image& fill = MakeFillBar(Box(parent, name, position, size));
    fill.color = tint;
    return fill;
}
Image& FillBar(Object& parent, const std::string& name, Vec2 size, Vec4 tint) {
    Image& fill = MakeFillBar(Box(parent, name, size));
    fill.color = tint;
    return fill;
}

Button& PointsBack(Button& button) {
    // Only direct children are searched, which is where MakeButton puts its icon. A button without
    // a left arrow comes back unchanged, and a child of that name must carry an Image, as those
    // made by Icon do. The name stays the same when the sprite is swapped.
    for (engine::Transform* child : button.transform().children())
        if (child->gameObject().name() == IconName(SpriteShape::ArrowLeft))
            PointBack(*child->gameObject().GetComponent<Image>());
    return button;
}

Button& BackButton(Object& parent, float size) {
    // A square is never wide and the label is empty, so the arrow sits centred at half the size,
    // 75 for the default 150.
    return PointsBack(
        MakeButton(parent, "BackButton", {size, size}, colour::kSlate, SpriteShape::ArrowLeft, ""));
}

// Unlike Box, this writes the size to the layout item and not to the rect, so the slot relies on a
// container to size it.
Object& Slot(Object& parent, const std::string& name, Vec2 size) {
    Object& o = CreateUiObject(name, parent);
    ItemOf(o).portrait.size = size;
    ItemOf(o).portrait.stretch = false;
    return o;
}

Object& Spacer(Object& parent, float weight) {
    Object& o = CreateUiObject("Spacer", parent);
    ItemOf(o).portrait.weight = weight;
    return o;
}

Object& Gap(Object& parent, float length) {
    Object& o = CreateUiObject("Gap", parent);
    // The length is set on both axes, so the same gap works in a row and in a column.
    ItemOf(o).portrait.size = {length, length};
    ItemOf(o).portrait.stretch = false;
    return o;
}

Object& Group(Object& parent, const std::string& name, const Arrangement& portrait,
              const std::optional<Arrangement>& landscape, Vec2 size) {
    Object& o = CreateUiObject(name, parent);
    AddLayout(o, portrait, landscape);
    LayoutItem& item = ItemOf(o);
    item.portrait.size = size;
    // Stretches only when neither side is given: {0, 0} stretches, while the {0, height} that
    // ButtonRow passes does not, which keeps the row's height fixed.
    item.portrait.stretch = size.x <= 0 && size.y <= 0;
    return o;
}

Arrangement GridArrangement(int columns, float cellWidth, float gap, float rowGap) {
    Arrangement grid;
    grid.kind = LayoutKind::Grid;
    grid.columns = columns;
    grid.cellWidth = cellWidth;
    grid.gap = gap;
    grid.rowGap = rowGap;
    return grid;
}

Object& ButtonRow(Object& parent, const std::string& name, float height, float gap) {
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.gap = gap;
    return Group(parent, name, row, std::nullopt, {0, height});
}

Object& TopBar(Object& page, float height, float inset, float sideInset) {
    Object& bar = CreateUiObject("TopBar", page);
    RectTransform& rt = RectOf(bar);
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    // With the pivot on the top edge, the negative y offset below lowers the bar by exactly
    // `inset`, whatever its height.
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -inset};
    // The anchors span the page, so the width here is a difference: on a page 1080 wide, a
    // sideInset of 40 gives 1080 - 80 = 1000.
    rt.sizeDelta = {-2 * sideInset, height};
    Arrangement row;
    row.kind = LayoutKind::Row;
    AddLayout(bar, row);
    return bar;
}

// Simply the text's parent, so it is the box only for texts made inside one; for a WordButton's
// text it is whatever the button was placed in.
Object& HolderOf(Text& label) { return label.transform().parent()->gameObject(); }

LayoutItem& FitsText(Object& box, Text& text, Vec2 margin) {
    LayoutItem& item = ItemOf(box);
    // The preferred size is read from the box's current rect, so size the box before calling this.
    // The item is returned for further settings, such as the weight AddSoundSwitch gives its
    // title.
    item.portrait.size = RectOf(box).sizeDelta;
    item.portrait.stretch = false;
    item.text = text;
    item.textMargin = margin;
    return item;
}

SoundSwitch AddSoundSwitch(Object& parent, Vec2 size, const std::string& title, const std::string& onWord,
                           const std::string& offWord, int fontSize, Vec2 wordSize) {
    Object& strip = Panel(parent, "SoundToggle", size, colour::kTrack);
    Arrangement row;
    row.kind = LayoutKind::Row;
    // The far word keeps off the strip's edge in either reading direction.
    row.padding = {40, 30, 10, 10};
    AddLayout(strip, row);
    Icon(strip, SpriteShape::SoundOn, size.y * 0.6f, colour::kSoft);
    // Either the title or a Spacer takes the spare room with weight 1, which pushes the two words
    // to the trailing end in both cases.
    if (!title.empty()) {
        Text& caption = Label(strip, "SoundTitle", {0, size.y - 50}, title, 48, colour::kSoft, true);
        FitsText(HolderOf(caption), caption, {20, 0}).portrait.weight = 1;
    } else {
        Spacer(strip);
    }
    SoundSwitch out;
    out.on = &WordButton(strip, "SoundOnButton", wordSize, onWord, fontSize);
    // A bar between the words, so they never read as one phrase.
    Object& divider = Slot(strip, "SoundDivider", {24, size.y * 0.5f});
    // The slot is no container, so the bar sits at its centre: 4 wide in 24 leaves 10 clear on
    // each side.
    Image& bar = Box(divider, "Bar", {4, size.y * 0.5f}).AddComponent<Image>();
    bar.color = {1, 1, 1, 0.18f};
    bar.raycastTarget = false;
    out.off = &WordButton(strip, "SoundOffButton", wordSize, offWord, fontSize);
    // The text is on the button's own object, so the button serves as the box. This has to come
    // before ApplyLayout, or the words would be arranged without their measured widths.
    for (Button* b : {out.on, out.off}) FitsText(b->gameObject(), *b->GetComponent<Text>(), {30, 0});
    ApplyLayout(strip);
    return out;
}

// The page object stays active even when hidden. Whoever shows or hides it must change all three
// settings together, since a page with zero alpha that still blocks raycasts would swallow taps
// meant for the one beneath.
CanvasGroup& MenuPage(Object& canvas, const std::string& name, bool shown) {
    Object& page = CreateUiObject(name, canvas);
    RectOf(page).FillParent();
    CanvasGroup& group = page.AddComponent<CanvasGroup>();
    group.alpha = shown ? 1.0f : 0.0f;
    group.interactable = shown;
    group.blocksRaycasts = shown;
    return group;
}

Object& TitleBar(Object& column) {
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.padding = Padding::Sides(35, 0);
    Object& bar = Group(column, "TitleBar", row);
    // Replaces everything Group has just set on the item, including the stretch it chose for an
    // unsized group; fields not named here return to their ItemSpec defaults.
    ItemOf(bar).portrait = {.size = {0, 150},
                            .maxSize = {kNoLimit, 150}};  // a tall script does not push the buttons down
    return bar;
}

// Hands back an inactive page, as Screen does, with the back button in `back` for the caller to
// wire. No ApplyLayout is run here, because the caller's rows are still to come.
Object& PageFrame(Object& canvas, const std::string& name, const std::string& title, Button*& back,
                  const std::optional<Arrangement>& landscape) {
    Object& root = Screen(canvas, name);
    Backdrop(root, colour::kInk);
    Arrangement column;
    column.padding = {0, 0, 125, 100};
    column.align = 0;
    AddLayout(root, column, landscape);
    Object& bar = TitleBar(root);
    back = &BackButton(bar);
    Label(bar, "Title", ItemSpec{.size = {0, 140}, .weight = 1, .stretch = false}, title, 96, colour::kGold,
          true);
    // As wide as the back button's default 150, so the title between them is centred on the page.
    // Change one and the other has to follow.
    Slot(bar, "Balance", {150, 150});
    return root;
}

}  // namespace tapway::widgets
