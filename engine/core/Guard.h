#pragma once
// Runs one callback of a component; a failure ends that callback and goes to the error log.
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::Error(what, " failed on '", c.gameObject().name(), "': ", e.what());
    } catch (...) {
        log::Error(what, " failed on '", c.gameObject().name(), "'");
    }
}

}  // namespace engine
