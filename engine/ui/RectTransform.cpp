/*
 * Computes UI rects on demand from anchors, pivot, offsets and scale, without caching. Layout
 * gathers the ancestors below the root canvas and runs Compute from the outermost inwards, passing
 * each result to the next as its parent. The size, canvas and screen queries build on that result,
 * while the setters work backwards to the stored fields, so a change shows at the next query.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// On one axis, a parent spanning 0 to 200 with anchors and pivot at 0.5, position 10 and sizeDelta
// 100 puts the pivot at 110 and the rect at 60 to 160.
RectLayout RectTransform::Compute(const RectLayout& parent) const {
    const Rect& p = parent.local;
    const Vec2 aMin = p.min + anchorMin * p.size();
    const Vec2 aMax = p.min + anchorMax * p.size();
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    RectLayout out;
    out.local.min = pivotPoint - pivot * size;
    out.local.max = out.local.min + size;
    const Vec3& s3 = transform().localScale();
    const Vec2 s{s3.x, s3.y};
    // The offset keeps the pivot fixed under scaling: with scale 2 and pivot 110 it is -110, so 60
    // to 160 maps to 10 to 210, still centred on 110.
    const Affine2 toParent{s, pivotPoint - s * pivotPoint};
    out.toCanvas = parent.toCanvas.After(toParent);
    return out;
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

namespace {
RectLayout RootLayout(const Object& object) {
    Canvas* canvas = Canvas::RootOf(object);
    RectLayout root;
    root.local = canvas ? canvas->CanvasRect() : Rect{{0, 0}, Canvas::ScreenSize()};
    return root;
}
}  // namespace

RectLayout RectTransform::Layout() const {
    // The root canvas owns its rect; everything below is placed from it downwards.
    Canvas* canvas = Canvas::RootOf(gameObject());
    const RectLayout root = RootLayout(gameObject());
    if (canvas && &canvas->gameObject() == &gameObject()) return root;
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect()) {
        if (canvas && &r->gameObject() == &canvas->gameObject()) break;
        chain.push_back(r);
    }
    RectLayout layout = root;
    // The chain was collected from child to ancestor, so it is walked in reverse; each Compute
    // needs its parent's finished layout.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) layout = (*it)->Compute(layout);
    return layout;
}

Rect RectTransform::rect() const {
    const Rect local = Layout().local;
    const Vec2 size = local.size();
    const Vec2 min = -pivot * size;
    return {min, min + size};
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    Canvas* canvas = Canvas::RootOf(gameObject());
    if (!canvas) return r;
    // The screen's y axis points down, so the mapped corners swap vertically and min and max must
    // be taken again.
    const Vec2 a = canvas->CanvasToScreen(r.min), b = canvas->CanvasToScreen(r.max);
    return {glm::min(a, b), glm::max(a, b)};
}

void RectTransform::SetSize(Vec2 size) {
    RectTransform* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Canvas::ScreenSize();
    // Removes the part of the size the anchors already supply: stretched across a parent 300 wide,
    // a size of 280 needs a sizeDelta of -20.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

Vec2 RectTransform::localPosition() const {
    const RectTransform* parent = parentRect();
    const RectLayout parentLayout = parent ? parent->Layout() : RootLayout(gameObject());
    const Rect& p = parentLayout.local;
    // Without a parent rect the position is measured from the root's bottom-left corner instead of
    // a pivot.
    const Vec2 parentPivot = parent ? p.min + parent->pivot * p.size() : p.min;
    const RectLayout mine = Compute(parentLayout);
    return mine.local.min + pivot * mine.local.size() - parentPivot;
}

void RectTransform::SetLocalPosition(Vec2 position) {
    const Vec2 now = localPosition();
    // anchoredPosition moves the pivot one for one, so adding the difference reaches the target
    // whatever the anchors are.
    anchoredPosition += position - now;
}

void RectTransform::FillParent(Vec2 inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // The inset counts on both sides: 10 units in from each edge makes the rect 20 smaller than
    // its parent.
    sizeDelta = -2.0f * inset;
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine::ui
