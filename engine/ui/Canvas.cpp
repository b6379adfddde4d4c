/*
 * Works out the canvas scale from the current screen size on each call and converts points between
 * canvas units and screen pixels, flipping y on the way.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"

namespace engine::ui {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float screenAspect = screen.x / screen.y;
    const float referenceAspect = reference.x / reference.y;
    // The smaller of the two ratios wins. For a 1080x1920 reference, a 540x1200 screen gives
    // 540/1080 = 0.5, and the canvas is then 2400 units high.
    return screenAspect < referenceAspect ? screen.x / reference.x : screen.y / reference.y;
}

Vec2 Canvas::ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }

float Canvas::ScaleFactor() const {
    return scaleWithScreenSize ? ScaleFactorFor(ScreenSize(), referenceResolution) : 1.0f;
}

Vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    const float s = ScaleFactor();
    return {p.x * s, ScreenSize().y - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    const float s = ScaleFactor();
    return {p.x / s, (ScreenSize().y - p.y) / s};
}

Canvas* Canvas::RootOf(const Object& object) {
    Canvas* found = nullptr;
    // Going on to the top lets each higher canvas replace the one found before.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine::ui
