/*
 * Builds the break's canvas once, on the first Open, and afterwards only shows, updates and hides
 * it. Open stores the length and the two callbacks, ShowRemaining turns the seconds left into the
 * countdown text and the bar's fill, and Close drops the callbacks and hides the canvas. The
 * buttons' listeners read the stored callbacks at the moment of the tap, which lets one set of
 * objects serve break after break.
 */
#include "game/services/SponsoredBreakPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Widgets.h"
#include "game/localisation/Localise.h"

namespace tapway::ostrelKit {
namespace {

using namespace engine::ui;

Image& Picture(engine::Object& o, SpriteShape shape, engine::Vec4 color, bool catchesTaps) {
    Image& image = AddPanel(o, shape, color);
    image.raycastTarget = catchesTaps;
    return image;
}

// A plain quad: a panel sprite stretched unsliced would leave its rounded corners as an oval.
Image& PlainQuad(engine::Object& o, engine::Vec4 color, bool catchesTaps) {
    Image& image = o.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = catchesTaps;
    return image;
}

// A label in the player's language (`key` names its text).
Text& Label(engine::Object& parent, const char* name, const std::string& key, int size, bool bold = false) {
    // The text starts empty and Localise supplies the words; an empty `key` leaves it blank for
    // the caller to fill.
    Text& text = AddLabel(parent, name, "", size);
    text.bold = bold;
    if (!key.empty()) Localise(text, key);
    return text;
}

// A child of the card's column, `size` large.
engine::Object& Piece(engine::Object& column, const char* name, engine::Vec2 size) {
    // The size goes both to the rect and to the layout item, with stretching off, so the piece is
    // meant to keep its own size in the column.
    engine::Object& o = CreateUiObject(name, column);
    RectOf(o).sizeDelta = size;
    LayoutItem& item = ItemOf(o);
    item.portrait.size = size;
    item.portrait.stretch = false;
    return o;
}

// Empty room of `length` between two pieces of the column.
void Gap(engine::Object& column, float length) { Piece(column, "Gap", {0, length}); }

}  // namespace

void SponsoredBreakPanel::Build() {
    Canvas& canvas = CreateCanvas("SponsoredBreak", kSortingOrder);
    engine::Object& root = canvas.gameObject();
    // The canvas has to outlast scene changes, as the break can run across one and the panel keeps
    // using the same root.
    engine::DontDestroyOnLoad(root);
    root_ = root;

    // Full screen and a raycast target: nothing below the break takes a tap.
    engine::Object& backdrop = CreateUiObject("Backdrop", root);
    RectOf(backdrop).FillParent();
    PlainQuad(backdrop, {0.04f, 0.05f, 0.1f, 0.94f}, true);

    // The card in the middle: one column of the heading, the film, the seconds left over their bar and
    // the sponsor's button.
    engine::Object& card = CreateUiObject("Card", root);
    RectOf(card).Place({0.5f, 0.5f}, {0, 0}, {860, 1040});
    Picture(card, SpriteShape::RoundedRect, {0.16f, 0.2f, 0.34f, 1}, false);
    Arrangement column;
    // Pieces and gaps add up to 90 + 50 + 300 + 40 + 80 + 36 + 28 + 16 + 140 = 780; with 110 and
    // 150 of padding that is the card's 1040. Making one piece taller means taking the room from
    // another or growing the card.
    column.padding = {0, 0, 110, 150};
    AddLayout(card, column);

    Label(Piece(card, "Heading", {760, 90}), "Title", "break.title", 64, true);
    Gap(card, 50);
    Picture(Piece(card, "Icon", {300, 300}), SpriteShape::Film, {1, 0.82f, 0.35f, 1}, false);
    Gap(card, 40);
    Text& countdown = Label(Piece(card, "Countdown", {760, 80}), "Text", "break.countdown", 48);
    countdown_ = countdown;
    // ShowRemaining changes the words through this component. It is dereferenced unchecked, so the
    // countdown label must be made with a key.
    countdownWords_ = *countdown.gameObject().GetComponent<tapway::LanguageChangerText>();
    Gap(card, 36);

    engine::Object& track = Piece(card, "ProgressTrack", {640, 28});
    PlainQuad(track, {1, 1, 1, 0.15f}, false);
    engine::Object& fill = CreateUiObject("ProgressFill", track);
    RectOf(fill).FillParent();
    Image& bar = PlainQuad(fill, {0.45f, 0.85f, 0.55f, 1}, false);
    // The fill covers the whole track, and only fillAmount changes how much of it is drawn.
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0;
    bar_ = bar;
    Gap(card, 16);

    engine::Object& sponsor = Piece(card, "SponsorButton", {520, 140});
    Picture(sponsor, SpriteShape::RoundedRect, {0.3f, 0.62f, 0.95f, 1}, true);
    Label(sponsor, "Label", "break.learn_more", 48, true);
    auto& sponsorButton = sponsor.AddComponent<Button>();
    // The callback is looked up on each tap, so a later Open replaces it without a new listener;
    // after Close it is empty and the tap does nothing.
    sponsorButton.onClick.AddListener([this] {
        if (onClick_) onClick_();
    });
    sponsor_ = sponsorButton;
    // Runs once the column has all its pieces; one added later would need another call.
    ApplyLayout(card);

    // The close button keeps to the window's top corner.
    engine::Object& close = CreateUiObject("CloseButton", root);
    RectOf(close).Place({1, 1}, {-110, -110}, {140, 140});
    Picture(close, SpriteShape::Circle, {1, 1, 1, 0.2f}, true);
    AddLabel(close, "Label", "X", 56).bold = true;
    auto& closeButton = close.AddComponent<Button>();
    closeButton.onClick.AddListener([this] {
        if (onClose_) onClose_();
    });
    close_ = closeButton;
}

void SponsoredBreakPanel::Open(float seconds, std::function<void()> onClose, std::function<void()> onClick) {
    // An empty reference means the canvas must be built; otherwise the one from an earlier break
    // is used again.
    if (!root_) Build();
    // Set before ShowRemaining, which divides by it.
    total_ = seconds;
    onClose_ = std::move(onClose);
    onClick_ = std::move(onClick);
    root_->SetActive(true);
    ShowRemaining(seconds);
}

void SponsoredBreakPanel::ShowRemaining(float seconds) {
    if (tapway::LanguageChangerText* words = countdownWords_.get()) {
        // Rounding up keeps "1" on screen until the time is really over: 4.2 shows 5, 0.3 shows 1,
        // and 0 or less shows 0.
        const int whole = int(std::ceil(std::max(0.0f, seconds)));
        const char* key = whole == 1 ? "break.countdown_one" : "break.countdown";
        // The key is settled before the number goes in, so the number lands in the right wording;
        // 1 has its own singular text.
        if (words->key != key) words->SetKey(key);
        words->ApplyValueString(std::to_string(whole));
    }
    // With 2 of 5 seconds left the bar stands at 1 - 2/5 = 0.6. A break of no length shows a full
    // bar instead of dividing by zero.
    if (bar_) bar_->fillAmount = total_ > 0 ? std::clamp(1.0f - seconds / total_, 0.0f, 1.0f) : 1.0f;
}

void SponsoredBreakPanel::Close() {
    // Dropping the callbacks also releases whatever they captured; the hidden canvas stays for the
    // next Open.
    onClose_ = nullptr;
    onClick_ = nullptr;
    if (engine::Object* root = root_.get()) root->SetActive(false);
}

}  // namespace tapway::ostrelKit
