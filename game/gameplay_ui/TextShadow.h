#pragma once
// A dark copy drawn just behind a label that stands over the scene, so white or gold text reads on a bright
// road or a white tile. It follows the label's words, size, scale and visibility every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace tapway {

class TextShadow : public engine::Behaviour<TextShadow> {
  public:
    engine::Ref<engine::ui::Text> source;
    engine::Vec2 offset{0, 0};  // canvas units from the label's own place
    engine::Vec4 shade{0.02f, 0.03f, 0.08f, 0.7f};

    void LateUpdate() override { Sync(); }
    void Sync();
};

// Puts shadows under `label` (inside its box, drawn first): a ring of `width` canvas units and a drop
// shadow below and to the right.
void AddTextOutline(engine::ui::Text& label, float width = 4, engine::Vec2 drop = {6, -8});

}  // namespace tapway
