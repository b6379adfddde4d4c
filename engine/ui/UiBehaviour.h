#pragma once
// Behaviour<T> for components that derive from a UI base class (Graphic, Selectable, ScrollSnap).
#include <memory>

#include "engine/core/Component.h"

namespace engine::ui {

template <class T, class Base>
class UiBehaviour : public Base {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    std::uint8_t frameCallbacks() const override { return Component::FrameCallbacksOf<T>(); }
};

}  // namespace engine::ui
