/*
 * Assembles the shop's pieces from the general widget builders and returns the component or object
 * that the caller goes on to fill or wire. Several pieces come in two forms, one placed by the
 * caller and one left to the parent's layout; the positioned portrait and badge build the plain
 * form and then move it, while both price rows share FillPriceRow. For popups, a root covers the
 * page, a panel holds the content at an upright or a landscape size, and layers lie outside the
 * layout to overlap their siblings.
 */
#include "game/characters/ShopWidgets.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway::shop_widgets {

using namespace engine::ui;
using namespace widgets;

namespace {

// Count means no icon: PowerBadge then draws none and centres the words.
SpriteShape PowerIcon(CharacterPower power) {
    if (IsDiamondsPower(power)) return SpriteShape::Diamond;
    if (IsSlowPower(power)) return SpriteShape::Ring;
    if (power == CharacterPower::ExtraLife) return SpriteShape::Retry;
    return SpriteShape::Count;
}

}  // namespace

Button& ShopButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   const std::string& label, int fontSize, SpriteShape icon) {
    return MakeButton(parent, name, position, size, tint, icon, label, fontSize, ButtonLayout::Centred);
}

Button& ShopButton(Object& parent, const std::string& name, Vec2 size, Vec4 tint, const std::string& label,
                   int fontSize, SpriteShape icon) {
    return MakeButton(parent, name, size, tint, icon, label, fontSize, ButtonLayout::Centred);
}

Image& Portrait(Object& parent, CharacterPortraitTextures& portraits, int index, Vec2 position, float size) {
    Image& image = Portrait(parent, portraits, index, size);
    RectOf(image.gameObject()).anchoredPosition = position;
    return image;
}

Image& Portrait(Object& parent, CharacterPortraitTextures& portraits, int index, float size) {
    Object& o = Box(parent, "Portrait", Vec2(size));
    Image& image = o.AddComponent<Image>();
    image.sprite = portraits.Portrait(index);
    image.preserveAspect = true;
    // Taps pass through the picture, so a button it lies on still gets them.
    image.raycastTarget = false;
    return image;
}

Object& PowerBadge(Object& parent, int index, Vec2 position, Vec2 size, int fontSize) {
    Object& pill = PowerBadge(parent, index, size, fontSize);
    RectOf(pill).anchoredPosition = position;
    return pill;
}

Object& PowerBadge(Object& parent, int index, Vec2 size, int fontSize) {
    // The index goes straight into the table, so it must be within 0 and kCharacterCount - 1.
    const CharacterEntry& entry = kCharacterCatalogue[size_t(index)];
    Object& pill = Panel(parent, "PowerBadge", size, entry.badgeColor);
    const SpriteShape icon = PowerIcon(entry.power);
    const float iconSize = size.y * 0.7f;
    // The words move right by the shift and lose twice that in width, which keeps their right edge
    // in place and their left edge clear of the icon. In a 300 by 60 pill the icon is 42 wide and
    // the shift 23.1, so the text box is 237.8 wide.
    const float shift = icon == SpriteShape::Count ? 0 : iconSize * 0.55f;
    if (icon != SpriteShape::Count) Icon(pill, icon, {-size.x / 2 + size.y * 0.55f, 0}, iconSize);
    // Regular weight: the longest powers fit beside the icon at the smallest readable size.
    Caption(pill, "Power", {shift, 0}, {size.x - shift * 2 - 16, size.y}, std::string(entry.powerKey),
            fontSize, colour::kWhite, false);
    return pill;
}

namespace {

// The amount and its icon in `row`, a box `width` by `height` already in its place: the icon's mover
// takes the icon's start where it stands.
Text& FillPriceRow(Object& row, float height, int fontSize, Vec4 tint, float charWidth, float textStart,
                   float width) {
    // The position is the box's centre, so half the width is added to bring its left edge to
    // textStart: a start of -40 and a width of 200 give a centre at 60. Left alignment then holds
    // the first digit there however long the amount grows.
    Text& amount = Caption(row, "Amount", {textStart + width / 2, 0}, {width, height}, "0", fontSize, tint);
    amount.horizontalAlign = engine::text::HorizontalAlign::Left;
    const float iconSize = height * 0.75f;
    // The icon's left edge starts 12 past textStart; in a row 80 high the icon is 60 wide and its
    // centre stands at textStart + 42.
    Image& icon =
        Icon(row, SpriteShape::Diamond, {textStart + 12 + iconSize / 2, 0}, iconSize, colour::kGold);
    auto& mover = amount.gameObject().AddComponent<MoveIconWithText>();
    // Set before the Awake call below, which takes the icon's start through it.
    mover.imageTransform = RectOf(icon.gameObject());
    mover.addImageSpace = charWidth;
    mover.Awake();  // takes the icon's start now, the page may move it before it wakes
    return amount;
}

}  // namespace

Text& PriceRow(Object& parent, const std::string& name, Vec2 position, float height, int fontSize, Vec4 tint,
               float charWidth, float textStart, float width) {
    return FillPriceRow(Box(parent, name, position, {width, height}), height, fontSize, tint, charWidth,
                        textStart, width);
}

Text& PriceRow(Object& parent, const std::string& name, float height, int fontSize, Vec4 tint,
               float charWidth, float textStart, float width) {
    return FillPriceRow(Box(parent, name, Vec2{width, height}), height, fontSize, tint, charWidth, textStart,
                        width);
}

// The shape hangs on the anchor point, so it stays at its corner when the parent changes size.
Image& CornerShape(Object& parent, SpriteShape shape, Vec2 anchor, Vec2 offset, Vec2 size, Vec4 tint) {
    Object& o = AddBox(parent, std::string(SpriteShapeName(shape)) + "Icon", anchor, offset, size);
    RectOf(o).pivot = {0.5f, 0.5f};  // the offset is the shape's centre
    Image& image = AddPanel(o, shape, tint);
    image.raycastTarget = false;
    return image;
}

Object& PopupRoot(Object& parent, const std::string& name) {
    Object& root = CreateUiObject(name, parent);
    RectOf(root).FillParent();
    root.AddComponent<Image>().color = kShopDim;
    // This layout arranges the root's own children, while ignoreLayout below is about the root's
    // place in its parent. Without that flag a page's layout could move the dim like one of its
    // rows.
    AddLayout(root, Arrangement{});
    ItemOf(root).ignoreLayout = true;  // over a page that may arrange its own children
    return root;
}

Object& PopupPanel(Object& root, Vec2 upright, Vec2 wide) {
    Object& panel = Panel(root, "Panel", upright, kShopPanel, true);
    LayoutItem& item = ItemOf(panel);
    item.portrait.size = upright;
    item.portrait.stretch = false;
    // Copied only after the upright settings are complete, so that landscape differs in size
    // alone; a setting changed on portrait later would not reach it.
    item.landscape = item.portrait;
    item.landscape->size = wide;
    return panel;
}

Object& Layer(Object& parent, const std::string& name) {
    Object& o = CreateUiObject(name, parent);
    RectOf(o).FillParent();
    // Without this the parent's layout would place the object in turn with its siblings and undo
    // the fill.
    ItemOf(o).ignoreLayout = true;
    return o;
}

Object& Cover(Object& parent, const std::string& name, Vec4 tint, float inset) {
    Object& o = Layer(parent, name);
    // Replaces the full fill that Layer gave it. An inset of 7 leaves a rim 7 wide of whatever
    // lies behind, so a card-coloured cover inside a gold one reads as a gold frame.
    RectOf(o).FillParent({inset, inset});
    AddPanel(o, SpriteShape::RoundedRect, tint).raycastTarget = false;
    return o;
}

}  // namespace tapway::shop_widgets
