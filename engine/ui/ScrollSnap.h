#pragma once
// Paging control: the children of `content` are pages the size of this rect, side by side (horizontal:
// page 1 right of page 0) or stacked (vertical: page 1 below page 0). A drag moves them; letting go
// after a drag longer than `swipeDistance` of a page, or faster than `swipeVelocity`, turns one page in
// the drag's direction, otherwise the pages snap back. Snapping eases out over `snapDuration` seconds of
// real time, so paging works while the game is paused.
//
// Put an Image (it may be transparent) on this object so drags over empty page areas reach it, and a
// RectMask to clip the neighbouring pages. Buttons on the pages still get their clicks; a drag that
// starts on one cancels its click.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollSnap : public Component, public PointerHandler {
  public:
    enum class Direction { Horizontal, Vertical };

    Ref<RectTransform> content;  // the first child when left empty
    int startingScreen = 0;
    Ref<Object> prevButton;  // buttons bound to PreviousScreen / NextScreen at start
    Ref<Object> nextButton;
    float snapDuration = 0.3f;
    float swipeDistance = 0.2f;  // fraction of a page
    float swipeVelocity = 1000;  // canvas units per second
    UiEvent<int> onPageChange;   // the new page, whenever the current page changes

    Direction direction() const { return direction_; }
    int CurrentPage() const { return currentPage_; }
    int PageCount() const;
    RectTransform* screensContainer() const;
    // Moves to a page (clamped to the pages there are); at once, or eased when animated.
    void GoToScreen(int index, bool animated = false);
    void NextScreen();
    void PreviousScreen();
    bool isMoving() const { return animating_ || dragging_; }
    // Scroll position in canvas units: page i rests at i × page size.
    float scrollOffset() const { return offset_; }
    float PageSize() const;

    bool HandlesPointerEvent(PointerEventKind kind) const override {
        return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag ||
               kind == PointerEventKind::EndDrag;
    }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void Start() override;
    void Update() override;
    void LateUpdate() override { ApplyLayout(); }

  protected:
    ScrollSnap() = default;
    ScrollSnap(const ScrollSnap& o);
    Direction direction_ = Direction::Horizontal;

  private:
    void ApplyLayout();
    void SetCurrent(int page);
    float UnitsPerPixel() const;
    float AlongAxis(Vec2 screenDelta) const;  // scroll offset change for a pointer move

    int currentPage_ = 0;
    float offset_ = 0;
    bool dragging_ = false;
    float dragStartOffset_ = 0;
    float velocity_ = 0;  // offset units per second
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};

class HorizontalScrollSnap : public UiBehaviour<HorizontalScrollSnap, ScrollSnap> {
  public:
    HorizontalScrollSnap() { direction_ = Direction::Horizontal; }
};

class VerticalScrollSnap : public UiBehaviour<VerticalScrollSnap, ScrollSnap> {
  public:
    VerticalScrollSnap() { direction_ = Direction::Vertical; }
};

}  // namespace engine::ui
