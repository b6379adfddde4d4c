#pragma once
// What the rules ask of the looks: an arrow's material and visibility, a particle glow's emission.
// The procedural looks implement these; the rules work the same without any.
#include "engine/core/Component.h"

namespace tapway {

class ArrowVisual : public engine::Component {
  public:
    virtual void ShowSelectedMaterial(bool selected) = 0;
    virtual void SetShown(bool shown) = 0;
    // A jump's mark differs from a turn's; a look with a single mark ignores it.
    virtual void ShowJumpMark(bool /*jump*/) {}
};

class GlowEmitter : public engine::Component {
  public:
    virtual void SetEmission(bool on) = 0;
};

}  // namespace tapway
