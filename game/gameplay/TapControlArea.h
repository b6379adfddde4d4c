#pragma once
// The full-screen tap area: every pointer press (or the tap key) runs each of its pointer-down entries.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace tapway {

class TapControlArea : public engine::Behaviour<TapControlArea> {
  public:
    using Entry = std::function<void()>;
    std::vector<Entry> triggers;

    void Update() override;
    // Presses seen since the scene started (for the report and tests).
    long long presses() const { return presses_; }

  private:
    long long presses_ = 0;
};

}  // namespace tapway
