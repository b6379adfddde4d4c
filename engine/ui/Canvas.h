#pragma once
// A root of UI objects drawn over the 3D view. With `scaleWithScreenSize`, one canvas unit is
// ScaleFactor() pixels: the reference resolution is fitted into the screen, matching the width when
// the screen is narrower than the reference aspect and the height otherwise, so the whole reference
// area is always visible and the spare space goes to the other axis.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas : public Behaviour<Canvas> {
  public:
    int sortingOrder = 0;  // higher draws later (on top) and is hit first
    bool scaleWithScreenSize = true;
    Vec2 referenceResolution{1080, 1920};

    static float ScaleFactorFor(Vec2 screenPixels, Vec2 reference);
    static Vec2 ScreenSize();

    float ScaleFactor() const;
    Vec2 Size() const;  // in canvas units
    Rect CanvasRect() const { return {{0, 0}, Size()}; }

    // Canvas units (origin bottom-left, y up) <-> screen pixels (origin top-left, y down).
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;

    // The canvas whose hierarchy holds the object (the outermost one), or null.
    static Canvas* RootOf(const Object& object);
    // The UI lays out and draws the enabled ones from the engine's list.
    int registryKind() const override { return RegistryKindOf<Canvas>(); }
};

}  // namespace engine::ui
