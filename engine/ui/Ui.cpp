/*
 * Installs the UI services on an engine and builds canvases and UI objects that come with a
 * RectTransform.
 */
#include "engine/ui/Ui.h"

#include "engine/core/Engine.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

UiService& InstallUi(Engine& engine) {
    // The runner goes first, so a frame's tween step is drawn in that same frame.
    if (!engine.GetService<TweenRunner>()) engine.AddService<TweenRunner>(engine);
    // A second call returns the service already there and adds nothing more; the FocusNavigator is
    // added only together with a new UiService.
    if (UiService* ui = engine.GetService<UiService>()) return *ui;
    UiService& ui = engine.AddService<UiService>(engine);
    engine.AddService<FocusNavigator>(engine);
    return ui;
}

Canvas& CreateCanvas(const std::string& name, int sortingOrder) {
    Object& o = CreateObject(name);
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

Object& CreateUiObject(const std::string& name, Object& parent) {
    Object& o = CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>();
    return o;
}

RectTransform& RectOf(Object& object) {
    // Reuses the existing component, so repeated calls give the same RectTransform.
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
