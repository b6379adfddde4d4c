#include "game/characters/CharacterShopView.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/characters/ConfirmBuyCharacterView.h"
#include "game/characters/ShopWidgets.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

using namespace widgets;
using namespace shop_widgets;

// The look a card shows while its character is running: a gold frame a little outside the card, with a
// tick and RUNNING on the card's bottom line.
Object& BuildSelectedLook(Object& card) {
    Object& selected = Cover(card, "SelectedLook", colour::kGold, -7);
    Cover(selected, "Inner", kCard, 9);
    Arrangement bottom;
    bottom.align = 1;
    bottom.padding.bottom = 16;
    AddLayout(selected, bottom);
    Object& label = Box(selected, "RunningLabel", {310, 62});
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.padding.left = 20;
    row.align = 0;
    AddLayout(label, row);
    Icon(label, SpriteShape::Check, 50, colour::kGold);
    Caption(label, "Running", ItemSpec{.size = {210, 62}, .stretch = false}, "characters.selected", 40,
            colour::kGold);
    return selected;
}

// The locked look: a shade over the portrait with a lock at its bottom corner and, for the advertisement
// characters, the counter at its top corner; the price on the card's bottom line.
Object& BuildLockedLook(Object& card, CharacterObjectButtonScript& script, const CharacterEntry& entry) {
    Object& locked = Layer(card, "LockedLook");
    Arrangement column;
    column.align = 0;
    column.padding.top = 65;
    AddLayout(locked, column);
    Object& shade = Panel(locked, "Shade", {310, 250}, kShade);
    // Kept a distance from the shade's corners.
    CornerShape(shade, SpriteShape::Circle, {1, 0}, {-45, 55}, Vec2(96), colour::kInk);
    CornerShape(shade, SpriteShape::Lock, {1, 0}, {-45, 55}, Vec2(64), colour::kSoft);
    if (entry.rewardType != CharacterRewardType::DiamondsOnly) {
        Object& ads =
            CornerShape(shade, SpriteShape::RoundedRect, {1, 1}, {-60, -23}, {130, 56}, colour::kRose)
                .gameObject();
        ads.SetName("AdsCounter");
        script.adsCountText = Caption(ads, "Count", {120, 56}, "0/3", 36);
    }
    Gap(locked, 54);
    script.priceText = PriceRow(locked, "Price", 62, 48, colour::kGold, 29, -70, 230);
    return locked;
}

CharacterObjectButtonScript& BuildCard(Object& grid, CharacterPortraitTextures& portraits, int index) {
    const CharacterEntry& entry = kCharacterCatalogue[size_t(index)];
    Object& card = Box(grid, "Character_" + std::to_string(index), {340, 440});
    AddPanel(card, SpriteShape::RoundedRect, kCard);
    Button& button = card.AddComponent<Button>();
    auto& script = card.AddComponent<CharacterObjectButtonScript>();
    script.CharacterName = std::string(entry.name);
    script.CharacterRewardType = entry.rewardType;
    script.IsLockedWithAds = entry.isLockedWithAds;
    script.CharacterSelectButton = button;

    // Name, portrait, power and the bottom line, top down; the looks lie over them.
    Arrangement column;
    column.align = 0;
    column.padding.top = 12;
    AddLayout(card, column);
    Object& selected = BuildSelectedLook(card);
    Caption(card, "Name", {310, 60}, std::string(entry.name), 46);
    // The portrait reaches a little past its slot, over the name's and the badge's edges.
    Portrait(Slot(card, "PortraitSlot", {240, 236}), portraits, index, 240);
    PowerBadge(card, index, {326, 60}, 36);
    Object& locked = BuildLockedLook(card, script, entry);
    Gap(card, 1);
    Object& owned = Box(card, "OwnedLook", {310, 62});
    Caption(owned, "Owned", {310, 62}, "characters.owned", 40, colour::kSoft);

    script.allCharacterObjectStates = {Ref<Object>(locked), Ref<Object>(owned), Ref<Object>(selected)};
    locked.SetActive(true);
    owned.SetActive(false);
    selected.SetActive(false);
    return script;
}

}  // namespace

CharacterShopView BuildCharacterShop(Object& parent) {
    CharacterShopView view;
    Object& root = CreateUiObject("CharactersPage", parent);
    root.SetActive(false);  // wakes once wired
    RectOf(root).FillParent();
    root.AddComponent<Image>().color = colour::kInk;  // catches taps, so nothing below the page reacts
    auto& portraits = root.AddComponent<CharacterPortraitTextures>();

    // The back button and the title along the top, the diamonds owned under them, then the cards.
    Arrangement column;
    column.align = 0;
    column.padding = {10, 10, 55, 0};
    AddLayout(root, column);
    Arrangement bar;
    bar.kind = LayoutKind::Row;
    bar.padding = {25, 25, 0, 0};
    Object& header = Group(root, "Header", bar);
    view.backButton = PointsBack(
        ShopButton(header, "BackButton", {150, 150}, colour::kSlate, "", 44, SpriteShape::ArrowLeft));
    Caption(header, "Title", ItemSpec{.size = {0, 130}, .weight = 1}, "characters.title", 88, colour::kGold);
    Slot(header, "Balance", {150, 150});
    Gap(root, 10);
    Object& wallet = Panel(root, "Diamonds", {420, 110}, kPill);
    Text& currency = PriceRow(wallet, "Owned", 96, 64, colour::kWhite, 38, -90, 280);
    Gap(root, 45);

    // Three cards a row upright; five in a landscape window, which has the width for them.
    Object& grid = Box(root, "Grid", ItemSpec{.size = {0, 1400}});
    AddLayout(grid, GridArrangement(3, 340, 12, 25), GridArrangement(5, 340, 12, 25));
    auto& page = root.AddComponent<CharacterSelectionPageScript>();
    page.currencyPointsText = currency;
    for (int i = 0; i < kCharacterCount; ++i) {
        CharacterObjectButtonScript& card = BuildCard(grid, portraits, i);
        page.allCharacterButtons.emplace_back(card);
        page.allCharacterPrices.push_back(kCharacterCatalogue[size_t(i)].price);
        if (card.CharacterRewardType != CharacterRewardType::DiamondsOnly)
            page.charactersWithAds.emplace_back(card);
    }
    page.ConfirmBuyCharacterPopup = BuildConfirmBuyCharacter(root, portraits);
    ApplyLayout(root);
    view.page = page;
    return view;
}

}  // namespace tapway
