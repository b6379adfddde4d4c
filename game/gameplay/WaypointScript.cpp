/*
 * Passes an arrow's state on to its mesh and particle, skipping whichever is unset while still
 * recording the flags.
 */
#include "game/gameplay/WaypointScript.h"

namespace tapway {

void WaypointScript::Emit(bool on) {
    emitting_ = on;
    if (arrowParticle) arrowParticle->SetEmission(on);
}

void WaypointScript::ShowDirectionMark() {
    if (arrowMeshRenderer) arrowMeshRenderer->ShowJumpMark(ArrowDirection == ArrowDir::Jump);
}

void WaypointScript::SetArrowSelected(bool isSelected, bool withParticle) {
    selected_ = isSelected;
    ShowDirectionMark();
    if (arrowMeshRenderer) arrowMeshRenderer->ShowSelectedMaterial(isSelected);
    Emit(withParticle);
}

// The glow goes off even when showing, so SetArrowSelected must come after this to light it.
void WaypointScript::SetArrowActive(bool active) {
    shown_ = active;
    ShowDirectionMark();
    if (arrowMeshRenderer) arrowMeshRenderer->SetShown(active);
    Emit(false);
}

}  // namespace tapway
