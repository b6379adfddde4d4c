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
#include "game/characters/FirstCharacterPopup.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/localisation/Localise.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

using namespace widgets;

// The shop's own shades; the rest of its palette is the game's.
constexpr Vec4 kShopDim{0.03f, 0.04f, 0.09f, 0.78f};
constexpr Vec4 kShopPanel{0.13f, 0.16f, 0.27f, 0.98f};
constexpr Vec4 kCard{0.17f, 0.2f, 0.33f, 1};
constexpr Vec4 kPill{0, 0, 0, 0.4f};
constexpr Vec4 kShade{0.05f, 0.06f, 0.1f, 0.35f};

// The shop's buttons centre their label across the button.
Button& ShopButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   const std::string& label, int fontSize = 52, SpriteShape icon = SpriteShape::Count) {
    return MakeButton(parent, name, position, size, tint, icon, label, fontSize, ButtonLayout::Centred);
}

Image& Portrait(Object& parent, CharacterPortraitTextures& portraits, int index, Vec2 position, float size) {
    Object& o = Box(parent, "Portrait", position, {size, size});
    Image& image = o.AddComponent<Image>();
    image.sprite = portraits.Portrait(index);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

SpriteShape PowerIcon(CharacterPower power) {
    if (IsDiamondsPower(power)) return SpriteShape::Diamond;
    if (IsSlowPower(power)) return SpriteShape::Ring;
    if (power == CharacterPower::ExtraLife) return SpriteShape::Retry;
    return SpriteShape::Count;
}

// The power in a coloured pill, an icon before its words.
void PowerBadge(Object& parent, int index, Vec2 position, Vec2 size, int fontSize) {
    const CharacterEntry& entry = kCharacterCatalogue[size_t(index)];
    Object& pill = Panel(parent, "PowerBadge", position, size, entry.badgeColor);
    const SpriteShape icon = PowerIcon(entry.power);
    const float iconSize = size.y * 0.7f;
    const float shift = icon == SpriteShape::Count ? 0 : iconSize * 0.55f;
    if (icon != SpriteShape::Count) Icon(pill, icon, {-size.x / 2 + size.y * 0.55f, 0}, iconSize);
    // Regular weight: the longest powers fit beside the icon at the smallest readable size.
    Caption(pill, "Power", {shift, 0}, {size.x - shift * 2 - 16, size.y}, std::string(entry.powerKey),
            fontSize, colour::kWhite, false);
}

// An amount whose text starts at `textStart` with a diamond icon kept just past its last digit; `width` is
// room for the digits, kept inside the card or panel.
Text& PriceRow(Object& parent, const std::string& name, Vec2 position, float height, int fontSize, Vec4 tint,
               float charWidth, float textStart, float width) {
    Object& row = Box(parent, name, position, {width, height});
    Text& amount = Caption(row, "Amount", {textStart + width / 2, 0}, {width, height}, "0", fontSize, tint);
    amount.horizontalAlign = text::HorizontalAlign::Left;
    const float iconSize = height * 0.75f;
    Image& icon =
        Icon(row, SpriteShape::Diamond, {textStart + 12 + iconSize / 2, 0}, iconSize, colour::kGold);
    auto& mover = amount.gameObject().AddComponent<MoveIconWithText>();
    mover.imageTransform = RectOf(icon.gameObject());
    mover.addImageSpace = charWidth;
    mover.Awake();  // takes the icon's start now, the page may move it before it wakes
    return amount;
}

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

ConfirmBuyCharacter& BuildConfirmation(Object& page, CharacterPortraitTextures& portraits) {
    Object& root = CreateUiObject("ConfirmBuyCharacter", page);
    RectOf(root).FillParent();
    root.AddComponent<Image>().color = kShopDim;  // takes every tap outside the panel
    auto& popup = root.AddComponent<ConfirmBuyCharacter>();
    Object& panel = Panel(root, "Panel", {0, 0}, {900, 1280}, kShopPanel, true);

    for (int i = 0; i < kCharacterCount; ++i) {
        Object& preview = Box(panel, "Preview_" + std::to_string(i), {0, 300}, {860, 640});
        Caption(preview, "Name", {0, 270}, {820, 100}, std::string(kCharacterCatalogue[size_t(i)].name), 80,
                colour::kGold);
        Panel(preview, "Stage", {0, -10}, {460, 440}, kCard);
        Image& turning = Portrait(preview, portraits, i, {0, -10}, 430);
        auto& turntable = turning.gameObject().AddComponent<PortraitTurntable>();
        turntable.image = turning;
        turntable.characterIndex = i;
        PowerBadge(preview, i, {0, -270}, {460, 76}, 44);
        preview.SetActive(false);
        popup.allCharactersToDisplay[size_t(i)] = preview;
    }
    popup.priceText =
        PriceRow(panel, "Price", {0, -110}, 96, 80, ConfirmBuyCharacter::GoldPriceColor(), 48, -110, 520);
    Object& ask = Box(panel, "AskForBuy", {0, -220}, {840, 80});
    Caption(ask, "Text", {0, 0}, {840, 80}, "characters.confirm.ask", 52, colour::kWhite);
    popup.askForBuyText = ask;
    Object& notEnough = Box(panel, "NotEnoughCurrency", {0, -220}, {840, 80});
    Caption(notEnough, "Text", {0, 0}, {840, 80}, "characters.confirm.notEnough", 52, colour::kRose);
    popup.notEnoughCurrencyText = notEnough;

    popup.declineBuyButton = ShopButton(panel, "DeclineBuyButton", {-200, -370}, {360, 150}, colour::kSlate,
                                        "characters.confirm.cancel");
    popup.confirmBuyButton = ShopButton(panel, "ConfirmBuyButton", {200, -370}, {360, 150}, colour::kGreen,
                                        "characters.confirm.buy");
    popup.okButtonForNoMoney = ShopButton(panel, "OkButtonForNoMoney", {0, -370}, {400, 150}, colour::kSlate,
                                          "characters.confirm.ok");
    Button& ad = ShopButton(panel, "RewardedAdButton", {0, -540}, {720, 140}, colour::kRose, "", 46);
    Icon(ad.gameObject(), SpriteShape::Film, {-290, 0}, 80);
    Caption(ad.gameObject(), "Label", {-40, 0}, {380, 140}, "characters.confirm.watchAd", 46);
    // The counter sits in the button, so it goes with it.
    Panel(ad.gameObject(), "AdsPlayedPill", {250, 0}, {180, 110}, kPill);
    popup.adsPlayedText =
        Caption(ad.gameObject(), "AdsPlayed", {250, 0}, {170, 110}, "0/3", 56, colour::kWhite);
    ad.interactable = false;  // usable once the device is found online
    popup.rewardedAdButton = ad;
    root.SetActive(false);
    return popup;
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
    page.ConfirmBuyCharacterPopup = BuildConfirmation(root, portraits);
    view.page = page;
    return view;
}

FirstCharacterPopup& BuildFirstCharacterPopup(Object& parent) {
    Object& root = CreateUiObject("FirstCharacterPopup", parent);
    root.SetActive(false);
    RectOf(root).FillParent();
    root.AddComponent<Image>().color = kShopDim;
    auto& popup = root.AddComponent<FirstCharacterPopup>();
    auto& portraits = root.AddComponent<CharacterPortraitTextures>();
    Object& panel = Panel(root, "Panel", {0, 0}, {1000, 1100}, kShopPanel, true);
    Caption(panel, "Title", {0, 440}, {940, 110}, "characters.first.title", 72, colour::kGold);
    Caption(panel, "Hint", {0, 340}, {940, 70}, "characters.first.hint", 44, colour::kSoft, false);
    for (size_t k = 0; k < kFirstCharacterOffers.size(); ++k) {
        const int index = kFirstCharacterOffers[k];
        const Vec2 at{float(int(k) - 1) * 310, 20};
        Object& card = Box(panel, "Offer_" + std::to_string(index), at, {290, 420});
        Object& deselected = Panel(card, "Deselected", {0, 0}, {290, 420}, kCard);
        Object& selected = Panel(card, "Selected", {0, 0}, {290, 420}, colour::kGold);
        Panel(selected, "Inner", {0, 0}, {276, 406}, kCard);
        // Under the portrait, clear of the name whatever its length.
        Icon(selected, SpriteShape::Check, {0, -177}, 50, colour::kGold);
        selected.SetActive(false);
        Image& hit = card.AddComponent<Image>();
        hit.color = {0, 0, 0, 0};
        Caption(card, "Name", {0, 165}, {270, 60}, std::string(kCharacterCatalogue[size_t(index)].name), 44);
        Portrait(card, portraits, index, {0, -20}, 250);
        popup.allCharacterButtons.emplace_back(card.AddComponent<Button>());
        popup.allButtonsSelectedtates.emplace_back(selected);
        popup.allButtonsDeselectedStates.emplace_back(deselected);
    }
    popup.pickFirstHint = &Caption(panel, "PickFirstHint", {0, -245}, {940, 70}, "characters.first.pick_hint",
                                   40, colour::kSoft, false)
                               .gameObject();
    Button& accept = ShopButton(panel, "ConfirmCharacterButton", {0, -380}, {520, 160}, colour::kGreen,
                                "characters.first.confirm", 60, SpriteShape::Play);
    accept.interactable = false;  // until a character is picked
    popup.confirmCharacterButton = accept;
    return popup;
}

}  // namespace tapway
