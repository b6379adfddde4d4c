#pragma once
// An arrow that points back against the reading direction: left in a left-to-right language, right in
// Arabic and Farsi. It follows the layout direction as the language changes.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace tapway {

class BackArrow : public engine::Behaviour<BackArrow> {
  public:
    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }
    // Shows the arrow for the current direction at once.
    void Follow();

  private:
    int shown_ = -1;  // 0 left, 1 right, -1 not yet
};

// Makes the arrow icon `image` a back arrow.
BackArrow& PointBack(engine::ui::Image& image);

}  // namespace tapway
