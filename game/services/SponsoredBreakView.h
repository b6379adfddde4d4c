#pragma once
// What the player sees of a sponsored break: a full-screen panel above everything, taking every tap, with
// the seconds left and a close button. The break's logic drives it; the view calls back on its buttons.
#include <functional>

namespace tapway::ostrelKit {

class SponsoredBreakView {
  public:
    virtual ~SponsoredBreakView() = default;
    // `onClose` and `onClick` are the close button and the sponsor's button.
    virtual void Open(float seconds, std::function<void()> onClose, std::function<void()> onClick) = 0;
    virtual void ShowRemaining(float seconds) = 0;
    virtual void Close() = 0;
};

}  // namespace tapway::ostrelKit
