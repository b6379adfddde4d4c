#pragma once
// A list of listeners for a UI event (a click, a value change). A listener that throws is logged and
// the remaining listeners still run.
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Log.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // A listener may add or clear listeners; the ones registered when the event fired all run.
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (!l) continue;
            try {
                l(args...);
            } catch (const std::exception& e) {
                log::Error("UI event handler failed: ", e.what());
            } catch (...) {
                log::Error("UI event handler failed");
            }
        }
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui
