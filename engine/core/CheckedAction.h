#pragma once
// A no-argument action on a component that does nothing once the component has been destroyed, for
// listeners and delayed actions that may outlive their target.
#include <functional>

#include "engine/core/Ref.h"

namespace engine {

template <class T>
std::function<void()> CheckedAction(T* target, void (T::*method)()) {
    return [ref = Ref<T>(target), method] {
        if (T* t = ref.get()) (t->*method)();
    };
}

}  // namespace engine
