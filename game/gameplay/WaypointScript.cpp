/*
 * Keeps a marker's flags in step with its optional visuals; SetArrowSelected lets withParticle
 * alone decide the emission, while SetArrowActive stops it even when showing the arrow.
 */
#include "game/gameplay/WaypointScript.h"

namespace tapway {

void WaypointScript::Emit(bool on) {
    emitting_ = on;
    if (arrowParticle) arrowParticle->SetEmission(on);
}

void WaypointScript::SetArrowSelected(bool isSelected, bool withParticle) {
    selected_ = isSelected;
    if (arrowMeshRenderer) arrowMeshRenderer->ShowSelectedMaterial(isSelected);
    Emit(withParticle);
}

void WaypointScript::SetArrowActive(bool active) {
    shown_ = active;
    if (arrowMeshRenderer) arrowMeshRenderer->SetShown(active);
    Emit(false);
}

}  // namespace tapway
