/*
 * Pages through a row or column of equally sized children by dragging, buttons or calls. The
 * shared state is offset_, the distance scrolled from page 0 in the rect's units, where page i
 * rests at i times the page size; ApplyLayout turns it into positions. A drag changes offset_
 * directly, and its release picks a page for GoToScreen, which jumps or starts an animation that
 * Update advances. Start must run first to bind the buttons and set the opening page.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"

namespace engine::ui {

// Copies the settings but leaves out the paging, drag and animation state, so a copy takes its
// page from startingScreen in Start instead of continuing the source's movement.
ScrollSnap::ScrollSnap(const ScrollSnap& o)
    : Component(o),
      PointerHandler(),
      content(o.content),
      startingScreen(o.startingScreen),
      prevButton(o.prevButton),
      nextButton(o.nextButton),
      snapDuration(o.snapDuration),
      swipeDistance(o.swipeDistance),
      swipeVelocity(o.swipeVelocity),
      onPageChange(o.onPageChange),
      direction_(o.direction_) {}

RectTransform* ScrollSnap::screensContainer() const {
    if (RectTransform* c = content.get()) return c;
    if (transform().childCount() == 0) return nullptr;
    return transform().GetChild(0).gameObject().GetComponent<RectTransform>();
}

int ScrollSnap::PageCount() const {
    RectTransform* c = screensContainer();
    return c ? c->transform().childCount() : 0;
}

float ScrollSnap::PageSize() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return 0;
    const Vec2 size = rt->size();
    return direction_ == Direction::Horizontal ? size.x : size.y;
}

// Combines the canvas factor with the scale inherited along the scroll axis: a factor of 2 and a
// scale of 1.5 make 3 pixels per unit, so a 30-pixel drag scrolls 10 units. A scale of zero gives
// 1 to avoid dividing by it.
float ScrollSnap::UnitsPerPixel() const {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = Canvas::RootOf(gameObject());
    float s = canvas ? canvas->ScaleFactor() : 1;
    if (rt) {
        const Vec2 scale = rt->Layout().toCanvas.scale;
        s *= direction_ == Direction::Horizontal ? scale.x : scale.y;
    }
    return s != 0 ? 1 / std::abs(s) : 1;
}

float ScrollSnap::AlongAxis(Vec2 d) const {
    // Dragging left shows the next page on the right; dragging up shows the next page below.
    return (direction_ == Direction::Horizontal ? -d.x : -d.y) * UnitsPerPixel();
}

void ScrollSnap::ApplyLayout() {
    RectTransform* c = screensContainer();
    auto* rt = GetComponent<RectTransform>();
    if (!c || !rt) return;
    const Vec2 size = rt->size();
    c->anchorMin = c->anchorMax = c->pivot = {0.5f, 0.5f};
    c->sizeDelta = size;
    // The content moves against the offset: with pages 400 wide and offset 400, it sits at -400
    // and page 1 at +400 inside it, which centres page 1 in the view.
    c->anchoredPosition = direction_ == Direction::Horizontal ? Vec2(-offset_, 0) : Vec2(0, offset_);
    const int n = c->transform().childCount();
    for (int i = 0; i < n; ++i) {
        auto* page = c->transform().GetChild(i).gameObject().GetComponent<RectTransform>();
        if (!page) continue;
        page->anchorMin = page->anchorMax = page->pivot = {0.5f, 0.5f};
        page->sizeDelta = size;
        page->anchoredPosition =
            direction_ == Direction::Horizontal ? Vec2(float(i) * size.x, 0) : Vec2(0, -float(i) * size.y);
    }
}

void ScrollSnap::SetCurrent(int page) {
    if (page == currentPage_) return;
    // Stored before the event fires, so a listener that reads the current page sees the new one.
    currentPage_ = page;
    onPageChange.Invoke(page);
}

void ScrollSnap::GoToScreen(int index, bool animated) {
    const int n = PageCount();
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    const float target = float(index) * PageSize();
    dragging_ = false;
    if (animated && snapDuration > 0) {
        animating_ = true;
        // Starting from the present offset lets a new target take over mid-slide without a jump.
        animFrom_ = offset_;
        animTo_ = target;
        animTime_ = 0;
    } else {
        animating_ = false;
        offset_ = target;
        ApplyLayout();
    }
    // The page changes when the move begins, not when it ends, so two quick calls to NextScreen
    // advance two pages.
    SetCurrent(index);
}

void ScrollSnap::NextScreen() {
    if (currentPage_ + 1 < PageCount()) GoToScreen(currentPage_ + 1, true);
}

void ScrollSnap::PreviousScreen() {
    if (currentPage_ > 0) GoToScreen(currentPage_ - 1, true);
}

void ScrollSnap::Start() {
    // The click listeners hold a Ref and test it on each click, because a button may outlive this
    // component.
    const Ref<ScrollSnap> self(this);
    auto bind = [&](Object* o, bool next) {
        if (!o) return;
        if (auto* b = o->GetComponent<Button>())
            b->onClick.AddListener([self, next] {
                if (ScrollSnap* s = self.get()) next ? s->NextScreen() : s->PreviousScreen();
            });
    };
    bind(prevButton.get(), false);
    bind(nextButton.get(), true);
    const int n = PageCount();
    // Assigned directly rather than through SetCurrent, so the opening page raises no
    // onPageChange.
    currentPage_ = n > 0 ? std::clamp(startingScreen, 0, n - 1) : 0;
    offset_ = float(currentPage_) * PageSize();
    ApplyLayout();
}

void ScrollSnap::Update() {
    if (!animating_) return;
    animTime_ += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, animTime_ / snapDuration);
    offset_ = animFrom_ + (animTo_ - animFrom_) * EaseValue(Ease::OutCubic, t);
    if (t >= 1) {
        // Ends exactly on the target, free of rounding error from the easing.
        offset_ = animTo_;
        animating_ = false;
    }
}

void ScrollSnap::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    animating_ = false;
    dragStartOffset_ = offset_;
    velocity_ = 0;
    offset_ += AlongAxis(e.delta);
}

void ScrollSnap::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    const float step = AlongAxis(e.delta);
    const float page = PageSize();
    const float limit = page * 0.5f;
    // Allows half a page of overscroll at both ends: three pages of 400 give a range of -200 to
    // 1000.
    offset_ = std::clamp(offset_ + step, -limit, float(std::max(0, PageCount() - 1)) * page + limit);
    const float dt = Time::unscaledDeltaTime();
    // Averages the newest speed, in units per second, equally with the running value, so one
    // uneven frame does not decide a swipe. A zero time step leaves the value alone.
    if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * (step / dt);
    ApplyLayout();
}

void ScrollSnap::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    const float page = PageSize();
    if (page <= 0) return;
    const float moved = offset_ - dragStartOffset_;
    int target = int(std::lround(offset_ / page));
    // A drag of a full page or more settles on the nearest page. A shorter one moves at most one
    // page from the current: with pages of 400 and swipeDistance 0.25, moving 120 passes the
    // threshold of 100 and turns the page.
    if (std::abs(moved) < page) {
        target = currentPage_;
        const bool far = std::abs(moved) > swipeDistance * page;
        const bool fast = std::abs(velocity_) > swipeVelocity;
        // Distance outranks speed: after a long drag, a flick back just before release does not
        // reverse the turn. GoToScreen clamps the target, so a swipe beyond the last page slides
        // back to it.
        const float dir = far ? moved : velocity_;
        if ((far || fast) && dir != 0) target += dir > 0 ? 1 : -1;
    }
    GoToScreen(target, true);
}

}  // namespace engine::ui
