#pragma once
// Placement of a UI object inside its parent's rect, in canvas units with y up.
//
// The anchors mark a region of the parent's rect (0..1 on each axis, (0, 0) its bottom-left); the rect's
// size is that region's size plus `sizeDelta`, and its pivot sits at the region's pivot-weighted point
// plus `anchoredPosition`. The object's Transform local scale (x, y) scales the rect and its children
// about the pivot. Sibling order of the Transform is drawing order: later siblings draw on top.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// A rect in its own space (its parent's units, before its scale) and the map from there to the canvas.
struct RectLayout {
    Rect local;
    Affine2 toCanvas;
    Rect CanvasRect() const { return toCanvas.Apply(local); }
};

class RectTransform : public Behaviour<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Layout of this rect given its parent's.
    RectLayout Compute(const RectLayout& parent) const;
    // Layout through the ancestors up to the root canvas, as of now.
    RectLayout Layout() const;

    // The rect relative to the pivot (x from -pivot.x * width), like the size a designer reads.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Rect in the canvas's units (origin bottom-left of the canvas).
    Rect CanvasRect() const { return Layout().CanvasRect(); }
    // Rect in screen pixels (origin top-left, y down).
    Rect ScreenRect() const;

    // Sets sizeDelta so the rect gets this size whatever the anchors.
    void SetSize(Vec2 size);
    // The pivot's offset from the parent's pivot, before the parent's scale.
    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 position);

    // Shorthands for common placements.
    void FillParent(Vec2 inset = {0, 0});               // anchors 0..1, `inset` units in from every edge
    void Place(Vec2 anchor, Vec2 position, Vec2 size);  // anchors and pivot at `anchor`

    // The parent's rect transform, if any (the nearest ancestor that has one).
    RectTransform* parentRect() const;
};

}  // namespace engine::ui
