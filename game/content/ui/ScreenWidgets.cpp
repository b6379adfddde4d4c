#include "game/content/ui/ScreenWidgets.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/localisation/Localise.h"

namespace tapway::widgets {

using namespace engine::ui;

Object& Screen(Object& canvas, const std::string& name) {
    Object& screen = CreateUiObject(name, canvas);
    screen.SetActive(false);  // woken once wired
    RectOf(screen).FillParent();
    return screen;
}

Object& Box(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
    return AddBox(parent, name, kCentre, position, size);
}

Image& Backdrop(Object& screen, Vec4 tint) {
    Object& backdrop = CreateUiObject("Backdrop", screen);
    RectOf(backdrop).FillParent();
    Image& image = backdrop.AddComponent<Image>();
    image.color = tint;
    return image;
}

Object& Panel(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
              bool catchesTaps) {
    Object& panel = Box(parent, name, position, size);
    AddPanel(panel, SpriteShape::RoundedRect, tint).raycastTarget = catchesTaps;
    return panel;
}

Text& Label(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
            int fontSize, Vec4 tint, bool bold) {
    Text& label = AddLabel(Box(parent, name, position, size), "Text", "", fontSize, tint);
    label.bold = bold;
    LocaliseIfKey(label, text);
    return label;
}

Text& Caption(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
              int fontSize, Vec4 tint, bool bold) {
    Text& caption = Label(parent, name, position, size, text, fontSize, tint, bold);
    caption.wordWrap = false;
    return caption;
}

Button& WordButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& word,
                   int fontSize) {
    Object& o = Box(parent, name, position, size);
    Text& text = o.AddComponent<Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.wordWrap = false;
    LocaliseIfKey(text, word);
    return o.AddComponent<Button>();
}

Image& Shape(Object& parent, const std::string& name, SpriteShape shape, Vec2 position, Vec2 size,
             Vec4 tint) {
    Image& image = AddPanel(Box(parent, name, position, size), shape, tint);
    image.raycastTarget = false;
    return image;
}

Image& Icon(Object& parent, SpriteShape shape, Vec2 position, float size, Vec4 tint) {
    return Shape(parent, std::string(SpriteShapeName(shape)) + "Icon", shape, position, {size, size}, tint);
}

namespace {

Button& ButtonBase(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Object& o = Box(parent, name, position, size);
    AddPanel(o, SpriteShape::RoundedRect, tint);
    return o.AddComponent<Button>();
}

void LayOutCentred(Object& o, Vec2 size, SpriteShape icon, const std::string& label, int fontSize) {
    const bool hasIcon = icon != SpriteShape::Count;
    if (hasIcon) Icon(o, icon, {label.empty() ? 0 : -size.x / 2 + size.y * 0.5f, 0}, size.y * 0.5f);
    if (!label.empty()) {
        const float left = hasIcon ? size.y * 0.45f : 0;
        Caption(o, "Label", {left, 0}, {size.x - left * 2 - 20, size.y}, label, fontSize);
    }
}

}  // namespace

Button& MakeButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   SpriteShape icon, const std::string& label, int fontSize, ButtonLayout layout) {
    Button& button = ButtonBase(parent, name, position, size, tint);
    Object& o = button.gameObject();
    if (layout == ButtonLayout::Centred) {
        LayOutCentred(o, size, icon, label, fontSize);
        return button;
    }
    const bool wide = size.x > size.y * 1.6f;
    const float iconSize = std::min(size.y * 0.5f, 110.0f);
    const bool hasIcon = icon != SpriteShape::Count;
    if (wide) {
        // The icon at the leading end, the label in the room after it; both swap ends right to left.
        Arrangement row;
        row.kind = LayoutKind::Row;
        row.align = 0;
        row.gap = 10;
        row.padding = {hasIcon ? size.y * 0.55f - iconSize / 2 : 20, 20, 0, 0};
        AddLayout(o, row);
        if (hasIcon) Icon(o, icon, {0, 0}, iconSize);
        if (!label.empty()) {
            Text& caption = Caption(o, "Label", {0, 0}, {0, size.y}, label, fontSize);
            LayoutItem& item = ItemOf(HolderOf(caption));
            item.portrait.weight = 1;
            item.text = caption;
        }
        ApplyLayout(o);
        return button;
    }
    if (hasIcon) Icon(o, icon, {0, label.empty() ? 0 : size.y * 0.12f}, iconSize);
    if (!label.empty()) Caption(o, "Label", {0, -size.y * 0.3f}, {size.x, 60}, label, std::min(fontSize, 38));
    return button;
}

Button& TextButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   const std::string& label, int fontSize) {
    Button& button = ButtonBase(parent, name, position, size, tint);
    Text& caption = AddLabel(button.gameObject(), "Label", "", fontSize);
    caption.bold = true;
    LocaliseIfKey(caption, label);
    return button;
}

Object& AdBadge(Object& button, Vec2 position) {
    Object& badge = Box(button, "AdLabel", position, {96, 60});
    AddPanel(badge, SpriteShape::RoundedRect, colour::kRose).raycastTarget = false;
    Text& text = AddLabel(badge, "Text", "", 36, colour::kWhite);
    text.bold = true;
    text.wordWrap = false;
    Localise(text, "offer.ad");
    return badge;
}

Image& FillBar(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Object& track = Box(parent, name, position, size);
    AddPanel(track, SpriteShape::RoundedRect, colour::kTrack).raycastTarget = false;
    track.AddComponent<RectMask>();  // the fill may run a little past full
    Object& fillObject = CreateUiObject("Fill", track);
    RectOf(fillObject).FillParent({6, 6});
    Image& fill = fillObject.AddComponent<Image>();
    fill.color = tint;
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::FillOrigin::Left;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    return fill;
}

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
    item.portrait.stretch = size.x <= 0 && size.y <= 0;
    return o;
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
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -inset};
    rt.sizeDelta = {-2 * sideInset, height};
    Arrangement row;
    row.kind = LayoutKind::Row;
    AddLayout(bar, row);
    return bar;
}

Object& HolderOf(Text& label) { return label.transform().parent()->gameObject(); }

LayoutItem& FitsText(Object& box, Text& text, Vec2 margin) {
    LayoutItem& item = ItemOf(box);
    item.portrait.size = RectOf(box).sizeDelta;
    item.portrait.stretch = false;
    item.text = text;
    item.textMargin = margin;
    return item;
}

SoundSwitch AddSoundSwitch(Object& parent, Vec2 size, const std::string& title, const std::string& onWord,
                           const std::string& offWord, int fontSize, Vec2 wordSize) {
    Object& strip = Panel(parent, "SoundToggle", {0, 0}, size, colour::kTrack);
    Arrangement row;
    row.kind = LayoutKind::Row;
    // The far word keeps off the strip's edge in either reading direction.
    row.padding = {40, 30, 10, 10};
    AddLayout(strip, row);
    Icon(strip, SpriteShape::SoundOn, {0, 0}, size.y * 0.6f, colour::kSoft);
    if (!title.empty()) {
        Text& caption = Label(strip, "SoundTitle", {0, 0}, {0, size.y - 50}, title, 48, colour::kSoft, true);
        FitsText(HolderOf(caption), caption, {20, 0}).portrait.weight = 1;
    } else {
        Spacer(strip);
    }
    SoundSwitch out;
    out.on = &WordButton(strip, "SoundOnButton", {0, 0}, wordSize, onWord, fontSize);
    // A bar between the words, so they never read as one phrase.
    Object& divider = Slot(strip, "SoundDivider", {24, size.y * 0.5f});
    Image& bar = Box(divider, "Bar", {0, 0}, {4, size.y * 0.5f}).AddComponent<Image>();
    bar.color = {1, 1, 1, 0.18f};
    bar.raycastTarget = false;
    out.off = &WordButton(strip, "SoundOffButton", {0, 0}, wordSize, offWord, fontSize);
    for (Button* b : {out.on, out.off}) FitsText(b->gameObject(), *b->GetComponent<Text>(), {30, 0});
    ApplyLayout(strip);
    return out;
}

CanvasGroup& MenuPage(Object& canvas, const std::string& name, bool shown) {
    Object& page = CreateUiObject(name, canvas);
    RectOf(page).FillParent();
    CanvasGroup& group = page.AddComponent<CanvasGroup>();
    group.alpha = shown ? 1.0f : 0.0f;
    group.interactable = shown;
    group.blocksRaycasts = shown;
    return group;
}

Object& PageFrame(Object& canvas, const std::string& name, const std::string& title, Button*& back) {
    Object& root = Screen(canvas, name);
    Backdrop(root, colour::kInk);
    Label(root, "Title", {0, 760}, {900, 140}, title, 96, colour::kGold, true);
    back =
        &MakeButton(root, "BackButton", {-430, 760}, {150, 150}, colour::kSlate, SpriteShape::ArrowLeft, "");
    return root;
}

}  // namespace tapway::widgets
