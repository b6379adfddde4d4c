#pragma once
// An arrow marker on the road: the move it asks for and how it looks while current, waiting or used.
#include "engine/core/Component.h"
#include "game/gameplay/levels/ArrowDir.h"
#include "game/gameplay/visuals/GameplayVisuals.h"

namespace tapway {

class WaypointScript : public engine::Behaviour<WaypointScript> {
  public:
    using ArrowDir = tapway::ArrowDir;

    ArrowDir ArrowDirection = ArrowDir::Forward;
    engine::Ref<ArrowVisual> arrowMeshRenderer;
    engine::Ref<GlowEmitter> arrowParticle;

    void SetArrowSelected(bool isSelected, bool withParticle);
    void SetArrowActive(bool active);
    // Gives the arrow the mark of `ArrowDirection` (a jump's or a turn's); the level builder calls it once
    // the direction is set, and every highlight or reset repeats it.
    void ShowDirectionMark();

    bool isSelected() const { return selected_; }
    bool isShown() const { return shown_; }
    bool isEmitting() const { return emitting_; }

  private:
    void Emit(bool on);
    bool selected_ = false;
    bool shown_ = true;
    bool emitting_ = false;
};

}  // namespace tapway
