/*
 * Builds the object tree of the purchase popup and stores in ConfirmBuyCharacter the references it
 * later switches and fills. BuildConfirmBuyCharacter creates root and panel, then adds one preview
 * per catalogue entry, the price, the messages, the answer buttons, the advertisement button and
 * the burst. Parts that replace each other share one place, and it is UpdateAllInfo that picks
 * between them at run time. The layout is applied after everything has been added, and the popup
 * is then left hidden.
 */
#include "game/characters/ConfirmBuyCharacterView.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/characters/PurchaseMoment.h"
#include "game/characters/ShopWidgets.h"
#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;
using namespace shop_widgets;

namespace {

// Character `i`'s name over its turning portrait on a stage, and its power.
Object& BuildPreview(Object& previews, CharacterPortraitTextures& portraits, int i,
                     ConfirmBuyCharacter& popup) {
    // Previews are layers over one another in the same slot, so no more than one should be active
    // at a time.
    Object& preview = Layer(previews, "Preview_" + std::to_string(i));
    Arrangement column;
    column.align = 0;
    AddLayout(preview, column);
    Caption(preview, "Name", {820, 100}, std::string(kCharacterCatalogue[size_t(i)].name), 80, colour::kGold);
    Gap(preview, 10);
    Object& stage = Panel(preview, "Stage", {460, 440}, kCard);
    // At 430 the portrait stays inside the 460 by 440 stage, leaving 30 across and 10 in height.
    Image& turning = Portrait(stage, portraits, i, 430);
    auto& turntable = turning.gameObject().AddComponent<PortraitTurntable>();
    turntable.image = turning;
    turntable.characterIndex = i;
    // Stored under the catalogue index, because PlayPurchaseMoment looks the turntable up by the
    // bought character's index.
    popup.previewTurntables[size_t(i)] = turntable;
    Gap(preview, 2);
    PowerBadge(preview, i, {460, 76}, 44);
    preview.SetActive(false);
    return preview;
}

// The purchase moment's flash, ring and sparks, drawn behind the bought character once it plays.
PurchaseMoment& BuildBurst(Object& root, Object& panel) {
    // The component sits on the popup's root while its shapes sit in a layer of the panel, so
    // hiding that layer does not deactivate the component itself.
    auto& moment = root.AddComponent<PurchaseMoment>();
    Object& burst = Layer(panel, "PurchaseBurst");
    moment.burst = burst;
    // Flash and ring start with alpha 0, so they are invisible even when the layer is switched on,
    // until something raises their alpha.
    moment.flash = Shape(burst, "Flash", SpriteShape::Circle, Vec2(200), {1, 0.86f, 0.45f, 0});
    moment.ring = Shape(burst, "Ring", SpriteShape::Ring, Vec2(160), {1, 0.95f, 0.8f, 0});
    for (int k = 0; k < 12; ++k) {
        // Even numbers become gold stars and odd ones white diamonds, giving six of each in
        // alternation.
        const bool star = k % 2 == 0;
        moment.sparks.emplace_back(Shape(burst, "Spark_" + std::to_string(k),
                                         star ? SpriteShape::Star : SpriteShape::Diamond, Vec2(56),
                                         star ? colour::kGold : Vec4{1, 1, 1, 1}));
    }
    burst.SetActive(false);
    return moment;
}

// Alternatives that take turns in one place: the question, the message and the word after a purchase.
Object& Message(Object& place, const std::string& name, const std::string& key, Vec4 tint) {
    Object& layer = Layer(place, name);
    Caption(layer, "Text", {840, 80}, key, 52, tint);
    return layer;
}

// The row fills the button's width exactly: 30 padding, 80 icon, 20 gap, 380 label, 10 gap, 180
// pill and 20 padding make 720. Widening one part means taking the same amount from another.
void BuildAdButton(Object& column, ConfirmBuyCharacter& popup) {
    Button& ad = ShopButton(column, "RewardedAdButton", {720, 140}, colour::kRose, "", 46);
    Object& o = ad.gameObject();
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.padding = {30, 20, 0, 0};
    AddLayout(o, row);
    Icon(o, SpriteShape::Film, 80);
    Gap(o, 20);
    Caption(o, "Label", {380, 140}, "characters.confirm.watchAd", 46);
    Gap(o, 10);
    // The counter sits in the button, so it goes with it.
    Object& pill = Panel(o, "AdsPlayedPill", {180, 110}, kPill);
    // The text is a placeholder until UpdateAdsCountText replaces it, for example with "1/5".
    popup.adsPlayedText = Caption(pill, "AdsPlayed", {170, 110}, "0/3", 56, colour::kWhite);
    ad.interactable = false;  // usable once the device is found online
    popup.rewardedAdButton = ad;
}

}  // namespace

ConfirmBuyCharacter& BuildConfirmBuyCharacter(Object& page, CharacterPortraitTextures& portraits) {
    Object& root = PopupRoot(page, "ConfirmBuyCharacter");
    auto& popup = root.AddComponent<ConfirmBuyCharacter>();

    // Upright: the preview over the price, the question and the buttons. In a landscape window the
    // preview stands beside them.
    Object& panel = PopupPanel(root, {900, 1280}, {1880, 780});
    // The upright sizes add up to the panel's 1280: 20 padding, 640 previews, a gap of 42, 548
    // details and 30 padding. The details' 548 are 96 price, 22, 80 message, 35, 150 answer, 25
    // and 140 advertisement button, so a change to any of them has to be balanced elsewhere.
    Arrangement stacked;
    stacked.padding = {20, 20, 20, 30};
    stacked.gap = 42;
    Arrangement beside;
    beside.kind = LayoutKind::Row;
    beside.padding = Padding::All(70);
    // In the landscape panel the width is 60 + 860 + 60 + 840 + 60 = 1880, and the height is 640
    // for the previews plus 70 above and below, 780 in all.
    beside.padding.left = beside.padding.right = 60;
    beside.gap = 60;
    AddLayout(panel, stacked, beside);

    Object& previews = Slot(panel, "Previews", {860, 640});
    for (int i = 0; i < kCharacterCount; ++i)
        popup.allCharactersToDisplay[size_t(i)] = BuildPreview(previews, portraits, i, popup);

    Object& details = Group(panel, "Details", Arrangement{});
    popup.priceText =
        PriceRow(details, "Price", 96, 80, ConfirmBuyCharacter::GoldPriceColor(), 48, -110, 520);
    Gap(details, 22);
    Object& message = Slot(details, "Message", {840, 80});
    // Question and not-enough message are both left active here; UpdateAllInfo shows one and hides
    // the other when the popup is filled.
    popup.askForBuyText = Message(message, "AskForBuy", "characters.confirm.ask", colour::kWhite);
    popup.notEnoughCurrencyText =
        Message(message, "NotEnoughCurrency", "characters.confirm.notEnough", colour::kRose);
    Object& bought = Message(message, "Bought", "characters.owned", colour::kGold);
    bought.SetActive(false);
    popup.boughtText = bought;
    Gap(details, 35);

    Object& answer = ButtonRow(details, "Answer", 150, 40);
    popup.declineBuyButton =
        ShopButton(answer, "DeclineBuyButton", {360, 150}, colour::kSlate, "characters.confirm.cancel");
    popup.confirmBuyButton =
        ShopButton(answer, "ConfirmBuyButton", {360, 150}, colour::kGreen, "characters.confirm.buy");
    // In the buttons' place when the diamonds do not suffice.
    Button& ok =
        ShopButton(answer, "OkButtonForNoMoney", {400, 150}, colour::kSlate, "characters.confirm.ok");
    // Taken out of the row so that it lies over the two answer buttons and does not push them
    // aside. Counted in, the three would need 360 + 360 + 400 = 1120 before gaps, more than the
    // 840 of the details.
    ItemOf(ok.gameObject()).ignoreLayout = true;
    popup.okButtonForNoMoney = ok;
    Gap(details, 25);
    BuildAdButton(details, popup);

    popup.purchaseMoment = BuildBurst(root, panel);
    // Comes after the last part is added, so that the burst and the advertisement button are
    // arranged too, and before the root is hidden.
    ApplyLayout(root);
    root.SetActive(false);
    return popup;
}

}  // namespace tapway
