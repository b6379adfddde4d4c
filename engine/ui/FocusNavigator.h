#pragma once
// Keyboard and controller focus over the UI. One interactable control holds the focus, shown by a ring;
// the arrows (a controller's D-pad) move it to the nearest control in that direction by the controls'
// rectangles on screen, Tab and Shift-Tab cycle through them in reading order (rows from the top, each row
// from the leading side, so right to left while the layout runs right to left), and Enter or Space (a
// controller's south button) press it as a tap on its middle would. Only controls a tap would reach take
// the focus: shown, interactable and on top at their middle, so a popup's controls and not the page under
// it. Nothing here knows how a screen was built.
//
// The ring shows from the first of those keys until the next touch or click. A key the focus acts on is
// taken from the frame's input, so Space reaches the game as a tap only where no control can be focused
// (a running level). Add it after the UI service: it reads the layout that service's frame start left.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

class Selectable;

class FocusNavigator : public Service {
  public:
    explicit FocusNavigator(Engine& engine);

    static FocusNavigator* Get();  // of the running engine, or null

    void BeginFrame() override;
    void AfterUpdate() override;

    // A control the focus may take, with its rectangle in screen pixels and the point a press taps.
    struct Target {
        Object* object = nullptr;
        Rect screen;
        Vec2 tapPoint{};
    };
    // Every control the focus may take now, in reading order.
    std::vector<Target> Targets() const;

    Object* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_; }
    // The ring's rectangle in screen pixels as last drawn (empty when none is).
    Rect ringRect() const { return ringRect_; }

  private:
    enum class Move { Up, Down, Left, Right, Next, Previous };

    // The focused control when it can still take the focus, else the one that held it before a popup
    // covered it, else the first control wanting it, else the first in reading order.
    const Target* Settle(const std::vector<Target>& targets);
    void MoveFocus(Move move, const std::vector<Target>& targets);
    void Focus(Object* object);
    void Press(const Target& target);

    Engine& engine_;
    Ref<Object> focused_;
    std::vector<Ref<Object>> covered_;  // controls that held the focus before it moved on to a popup
    bool ringShown_ = false;
    Rect ringRect_;
};

}  // namespace engine::ui
