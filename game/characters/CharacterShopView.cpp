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

CharacterObjectButtonScript& BuildCard(Object& grid, CharacterPortraitTextures& portraits, int index,
                                       Vec2 position) {
    const CharacterEntry& entry = kCharacterCatalogue[size_t(index)];
    const Vec2 size{340, 440};
    Object& card = Box(grid, "Character_" + std::to_string(index), position, size);
    AddPanel(card, SpriteShape::RoundedRect, kCard);
    Button& button = card.AddComponent<Button>();
    auto& script = card.AddComponent<CharacterObjectButtonScript>();
    script.CharacterName = std::string(entry.name);
    script.CharacterRewardType = entry.rewardType;
    script.IsLockedWithAds = entry.isLockedWithAds;
    script.CharacterSelectButton = button;

    // Selected look behind the portrait: a gold frame.
    Object& selected = Panel(card, "SelectedLook", {0, 0}, size + Vec2{14, 14}, colour::kGold);
    Panel(selected, "Inner", {0, 0}, size - Vec2{4, 4}, kCard);
    Caption(card, "Name", {0, 178}, {310, 64}, std::string(entry.name), 46);
    Portrait(card, portraits, index, {0, 30}, 240);
    PowerBadge(card, index, {0, -118}, {326, 60}, 36);

    // Locked look over the portrait: shade, a lock, the price; the advertisement counter where it applies.
    Object& locked = Box(card, "LockedLook", {0, 0}, size);
    Panel(locked, "Shade", {0, 30}, {310, 250}, kShade);
    Icon(locked, SpriteShape::Circle, {110, -40}, 96, colour::kInk);
    Icon(locked, SpriteShape::Lock, {110, -40}, 64, colour::kSoft);
    Text& price = PriceRow(locked, "Price", {0, -180}, 62, 48, colour::kGold, 29, -70, 230);
    script.priceText = price;
    if (entry.rewardType != CharacterRewardType::DiamondsOnly) {
        Object& ads = Panel(locked, "AdsCounter", {95, 132}, {130, 56}, colour::kRose);
        script.adsCountText = Caption(ads, "Count", {0, 0}, {120, 56}, "0/3", 36);
    }
    Object& owned = Box(card, "OwnedLook", {0, -180}, {310, 62});
    Caption(owned, "Owned", {0, 0}, {310, 62}, "characters.owned", 40, colour::kSoft);
    Object& selectedLabel = Box(selected, "RunningLabel", {0, -180}, {310, 62});
    Icon(selectedLabel, SpriteShape::Check, {-110, 0}, 50, colour::kGold);
    Caption(selectedLabel, "Running", {20, 0}, {240, 62}, "characters.selected", 40, colour::kGold);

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

    Caption(root, "Title", {0, 830}, {740, 130}, "characters.title", 88, colour::kGold);
    view.backButton = ShopButton(root, "BackButton", {-430, 830}, {150, 150}, colour::kSlate, "", 44,
                                 SpriteShape::ArrowLeft);
    Object& wallet = Panel(root, "Diamonds", {0, 690}, {420, 110}, kPill);
    Text& currency = PriceRow(wallet, "Owned", {0, 0}, 96, 64, colour::kWhite, 38, -90, 280);

    // Three cards a row upright; five in a landscape window, which has the width for them.
    Object& grid = Box(root, "Grid", {0, -110}, {1060, 1400});
    RectOf(grid).anchorMin.x = 0;
    RectOf(grid).anchorMax.x = 1;
    RectOf(grid).sizeDelta.x = -20;
    Arrangement cards;
    cards.kind = LayoutKind::Grid;
    cards.columns = 3;
    cards.cellWidth = 340;
    cards.gap = 12;
    cards.rowGap = 25;
    Arrangement wide = cards;
    wide.columns = 5;
    AddLayout(grid, cards, wide);
    auto& page = root.AddComponent<CharacterSelectionPageScript>();
    page.currencyPointsText = currency;
    for (int i = 0; i < kCharacterCount; ++i) {
        CharacterObjectButtonScript& card = BuildCard(grid, portraits, i, {0, 0});
        page.allCharacterButtons.emplace_back(card);
        page.allCharacterPrices.push_back(kCharacterCatalogue[size_t(i)].price);
        if (card.CharacterRewardType != CharacterRewardType::DiamondsOnly)
            page.charactersWithAds.emplace_back(card);
    }
    ApplyLayout(grid);
    page.ConfirmBuyCharacterPopup = BuildConfirmBuyCharacter(root, portraits);
    view.page = page;
    return view;
}

}  // namespace tapway
