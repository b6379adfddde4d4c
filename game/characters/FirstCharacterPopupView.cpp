#include "game/characters/FirstCharacterPopupView.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/characters/ShopWidgets.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;
using namespace shop_widgets;

namespace {

// A card of one offered character: its name over its portrait, in a gold frame with a tick once picked.
void BuildOffer(Object& row, FirstCharacterPopup& popup, CharacterPortraitTextures& portraits, int index) {
    // Larger in a landscape window, which has the room.
    Object& card = Slot(row, "Offer_" + std::to_string(index), {290, 420});
    LayoutItem& cardItem = ItemOf(card);
    cardItem.landscape = cardItem.portrait;
    cardItem.landscape->size = {400, 560};
    Arrangement column;
    column.align = 0;
    column.padding.top = 15;
    column.gap = 30;
    AddLayout(card, column);
    Object& deselected = Cover(card, "Deselected", kCard);
    Object& selected = Cover(card, "Selected", colour::kGold);
    Cover(selected, "Inner", kCard, 7);
    // Under the portrait, clear of the name whatever its length.
    Arrangement bottom;
    bottom.align = 1;
    bottom.padding.bottom = 8;
    AddLayout(selected, bottom);
    Icon(selected, SpriteShape::Check, 50, colour::kGold);
    selected.SetActive(false);
    Image& hit = card.AddComponent<Image>();
    hit.color = {0, 0, 0, 0};
    Caption(card, "Name", {270, 60}, std::string(kCharacterCatalogue[size_t(index)].name), 44);
    LayoutItem& picture = ItemOf(Portrait(card, portraits, index, 250).gameObject());
    picture.portrait.size = Vec2(250);
    picture.portrait.stretch = false;
    picture.landscape = picture.portrait;
    picture.landscape->size = Vec2(370);
    popup.allCharacterButtons.emplace_back(card.AddComponent<Button>());
    popup.allButtonsSelectedtates.emplace_back(selected);
    popup.allButtonsDeselectedStates.emplace_back(deselected);
}

}  // namespace

FirstCharacterPopup& BuildFirstCharacterPopup(Object& parent) {
    Object& root = PopupRoot(parent, "FirstCharacterPopup");
    root.SetActive(false);
    auto& popup = root.AddComponent<FirstCharacterPopup>();
    auto& portraits = root.AddComponent<CharacterPortraitTextures>();

    // Upright: the title, the cards and the START button in one column. In a landscape window the
    // cards stand beside the hint and the button, under the title.
    Object& panel = PopupPanel(root, {1000, 1100}, {1980, 1040});
    Arrangement column;
    column.padding = {30, 30, 55, 90};
    column.gap = 20;
    AddLayout(panel, column);

    Arrangement heading;
    heading.gap = 10;
    Object& header = Group(panel, "Heading", heading);
    Caption(header, "Title", {940, 110}, "characters.first.title", 72, colour::kGold);
    Caption(header, "Hint", {940, 70}, "characters.first.hint", 44, colour::kSoft, false);
    Spacer(panel);

    Arrangement stacked;
    stacked.gap = 20;
    Arrangement beside;
    beside.kind = LayoutKind::Row;
    beside.gap = 100;
    Object& body = Group(panel, "Body", stacked, beside);
    Arrangement cards;
    cards.kind = LayoutKind::Row;
    cards.gap = 20;
    Object& offers = Group(body, "Offers", cards);
    for (const int index : kFirstCharacterOffers) BuildOffer(offers, popup, portraits, index);

    Arrangement footing;
    footing.gap = 20;
    Object& footer = Group(body, "Footer", footing);
    Text& pickHint =
        Caption(footer, "PickFirstHint", {940, 70}, "characters.first.pick_hint", 40, colour::kSoft, false);
    // Beside the cards the hint keeps to the room its words need.
    LayoutItem& hintItem = FitsText(HolderOf(pickHint), pickHint, {40, 0});
    ItemSpec narrow = hintItem.portrait;
    narrow.size.x = 560;
    hintItem.landscape = narrow;
    popup.pickFirstHint = pickHint.gameObject();
    Button& accept = ShopButton(footer, "ConfirmCharacterButton", {520, 160}, colour::kGreen,
                                "characters.first.confirm", 60, SpriteShape::Play);
    accept.interactable = false;  // until a character is picked
    popup.confirmCharacterButton = accept;
    ApplyLayout(root);
    return popup;
}

}  // namespace tapway
