#pragma once
// Setting up the UI and building UI objects from code.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Engine;
class Object;
class Transform;
}  // namespace engine

namespace engine::ui {

class TweenRunner;
class UiService;

// Adds the tween runner, the UI service and the keyboard focus; call after adding the input service and
// the renderer.
UiService& InstallUi(Engine& engine);

// A root canvas object in the current scene.
Canvas& CreateCanvas(const std::string& name, int sortingOrder = 0);
// A UI object with a RectTransform under `parent` (an object of a canvas).
Object& CreateUiObject(const std::string& name, Object& parent);
RectTransform& RectOf(Object& object);  // adds one when missing

}  // namespace engine::ui
