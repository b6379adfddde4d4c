/*
 * Builds a panel of widgets in one go and then leaves them to callbacks and tweens. AddDemoOverlay
 * stacks rows by their distance from the panel's top, and AddPages adds the swipe strip with its
 * arrows and dots. The callbacks run long after the building code has returned, so they keep Ref
 * handles and test them before use instead of holding plain references. The tweens run on real
 * time, so a stopped game clock does not freeze the panel.
 */
#include "apps/tapway/demo/DemoOverlay.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/Bidi.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Widgets.h"

namespace tapway::demo {
namespace {
using namespace engine;
using namespace engine::ui;

// A child placed by its top-centre point, `top` units below the parent's top edge.
Object& Row(Object& parent, const std::string& name, float top, Vec2 size) {
    // y grows upwards from the anchor on the parent's top edge, hence the minus.
    return AddBox(parent, name, {0.5f, 1}, {0, -top}, size);
}

Text& Label(Object& parent, const std::string& name, const std::string& content, int size) {
    return AddLabel(parent, name, content, size);
}

Image& Panel(Object& o, SpriteShape shape, Vec4 color) { return AddPanel(o, shape, color); }

// Fills the lower part of the panel: the strip spans 720 to 1020 units from the top and the dots
// 1040 to 1080, inside the panel's height of 1120.
void AddPages(Object& panel) {
    Object& view = Row(panel, "DemoPages", 720, {860, 300});
    Panel(view, SpriteShape::RoundedRect, {1, 1, 1, 0.08f});
    view.AddComponent<RectMask>();
    Object& content = CreateUiObject("DemoPagesContent", view);
    const Vec4 colours[] = {{0.95f, 0.45f, 0.3f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.5f, 0.85f, 0.4f, 1}};
    for (int i = 0; i < 3; ++i) {
        Object& page = CreateUiObject("DemoPage" + std::to_string(i + 1), content);
        Object& card = CreateUiObject("Card", page);
        RectOf(card).FillParent({150, 30});
        Panel(card, SpriteShape::RoundedRect, colours[i]);
        Label(card, "Title", "Page " + std::to_string(i + 1), 52).bold = true;
    }
    auto& snap = view.AddComponent<HorizontalScrollSnap>();

    // Arrows inside the strip, clear of the cards, each a 120-unit touch target.
    for (int side = 0; side < 2; ++side) {
        Object& arrow = CreateUiObject(side ? "DemoNext" : "DemoPrev", view);
        // Placed by its centre, 75 units in from the side and 120 wide, an arrow covers 15 to 135
        // units, which stays within the card's margin of 150.
        RectOf(arrow).Place({side ? 1.0f : 0.0f, 0.5f}, {side ? -75.0f : 75.0f, 0}, {120, 120});
        RectOf(arrow).pivot = {0.5f, 0.5f};
        Panel(arrow, side ? SpriteShape::ArrowRight : SpriteShape::ArrowLeft, {1, 1, 1, 0.9f});
        arrow.AddComponent<Button>();
        (side ? snap.nextButton : snap.prevButton) = &arrow;
    }

    Object& dots = Row(panel, "DemoDots", 1040, {200, 40});
    std::vector<Ref<Image>> dotImages;
    for (int i = 0; i < 3; ++i) {
        Object& dot = CreateUiObject("Dot", dots);
        // i - 1 puts the three dots at -60, 0 and 60, centred in their row.
        RectOf(dot).Place({0.5f, 0.5f}, {float(i - 1) * 60, 0}, {32, 32});
        // The first dot starts bright because the listener below sets colours only when a page
        // change is reported.
        dotImages.emplace_back(Panel(dot, SpriteShape::Circle, {1, 1, 1, i == 0 ? 1.0f : 0.35f}));
    }
    // Captures the handles by value, as the local vector is gone by the time a page changes.
    snap.onPageChange.AddListener([dotImages](int page) {
        for (size_t i = 0; i < dotImages.size(); ++i)
            if (Image* d = dotImages[i].get()) d->color.a = int(i) == page ? 1.0f : 0.35f;
        // Comes after the colour loop, so a page number outside 0 to 2 dims the dots and pops
        // none.
        if (page < 0 || size_t(page) >= dotImages.size()) return;
        if (Image* d = dotImages[size_t(page)].get()) {
            // The jump to 1.6 gives the tween something to shrink from; it always ends at scale 1,
            // so quick page changes do not add up.
            d->transform().SetLocalScale({1.6f, 1.6f, 1});
            tween::Scale(d->gameObject(), {1, 1, 1}, 0.25f).SetEase(Ease::OutBack).SetRealTime();
        }
    });
}

}  // namespace

void AddDemoOverlay() {
    Canvas& canvas = CreateCanvas("DemoOverlay", 10);
    Object& panel = CreateUiObject("DemoPanel", canvas.gameObject());
    RectTransform& panelRect = RectOf(panel);
    // With both anchors on one point, sizeDelta is the panel's full size. The pivot at top centre
    // makes -80 the gap between the panel's top and the canvas's.
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1};
    panelRect.pivot = {0.5f, 1};
    panelRect.anchoredPosition = {0, -80};
    panelRect.sizeDelta = {960, 1120};
    Panel(panel, SpriteShape::RoundedRect, {0.08f, 0.1f, 0.18f, 0.85f});
    // Starts invisible, so the fade below has the whole way from 0 to 1 to go.
    panel.AddComponent<CanvasGroup>().alpha = 0;
    tween::Alpha(*panel.GetComponent<CanvasGroup>(), 1, 0.6f).SetEase(Ease::OutQuad).SetRealTime();

    // Rows do not push each other down, so a top plus its height must stay below the next top:
    // this title ends at 130 before 140, the button at 400 before 460, the star at 690 before the
    // pages at 720.
    Label(Row(panel, "DemoTitle", 40, {880, 90}), "Text", "Tapway UI", 60).bold = true;
    Label(Row(panel, "DemoArabic", 140, {880, 90}), "Text", engine::text::ToVisual("مرحبا بك في العالم"), 48);

    Object& button = Row(panel, "DemoClickButton", 260, {520, 140});
    Panel(button, SpriteShape::RoundedRect, {0.98f, 0.62f, 0.2f, 1});
    Text& count = Label(button, "Label", "Clicks: 0", 48);
    count.color = {0.1f, 0.1f, 0.15f, 1};
    // Shared by the copies of the listener and kept alive by them after this function returns, so
    // the count goes on from click to click.
    auto clicks = std::make_shared<int>(0);
    Ref<Text> countRef(count);
    button.AddComponent<Button>().onClick.AddListener([clicks, countRef, b = Ref<Object>(button)] {
        ++*clicks;
        if (Text* t = countRef.get()) t->text = "Clicks: " + std::to_string(*clicks);
        if (Object* o = b.get()) {
            o->transform().SetLocalScale({1.1f, 1.1f, 1});
            tween::Scale(*o, {1, 1, 1}, 0.2f).SetEase(Ease::OutBack).SetRealTime();
        }
    });

    Object& track = Row(panel, "DemoBar", 460, {700, 56});
    Panel(track, SpriteShape::RoundedRect, {1, 1, 1, 0.15f});
    Object& fillObject = CreateUiObject("Fill", track);
    RectOf(fillObject).FillParent({6, 6});
    Image& fill = fillObject.AddComponent<Image>();
    fill.color = {0.35f, 0.9f, 0.55f, 1};
    fill.type = Image::Type::Filled;
    fill.fillAmount = 0;
    Ref<Image> fillRef(fill);
    // Restart drops the bar back to empty after 2 seconds. The star below uses PingPong instead,
    // filling for 1.5 seconds and emptying for as long.
    tween::Value(fillObject, 0, 1, 2.0f,
                 [fillRef](float v) {
                     if (Image* f = fillRef.get()) f->fillAmount = v;
                 })
        .SetLoop(Loop::Restart)
        .SetRealTime();

    Object& star = Row(panel, "DemoStar", 550, {140, 140});
    Image& starImage = Panel(star, SpriteShape::Star, {1, 0.85f, 0.2f, 1});
    starImage.type = Image::Type::Filled;
    // Fills by angle, starting at the top, where the bar above keeps the default fill method.
    starImage.fillMethod = Image::FillMethod::Radial360;
    starImage.fillOrigin = Image::FillOrigin::Top;
    Ref<Image> starRef(starImage);
    tween::Value(star, 0, 1, 1.5f,
                 [starRef](float v) {
                     if (Image* s = starRef.get()) s->fillAmount = v;
                 })
        .SetLoop(Loop::PingPong)
        .SetEase(Ease::InOutSine)
        .SetRealTime();

    AddPages(panel);
}

}  // namespace tapway::demo
