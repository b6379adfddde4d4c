#include "game/menu/ArtefactsPageScript.h"

#include <string>

#include "game/core/DataManager.h"

namespace tapway {

void ArtefactsPageScript::InitArtefactsPageInfo() {
    DataManager* data = DataManager::Instance();
    found_ = 0;
    for (int i = 0; i < kArtefacts; ++i) {
        const bool found = data && size_t(i) < data->CurrentGlobalData.ArtefactsLockState.size() &&
                           data->CurrentGlobalData.ArtefactsLockState[size_t(i)] == 1;
        if (found) ++found_;
        if (engine::ui::Image* slot = artefactSlots[size_t(i)].get())
            slot->color = found ? foundColor : missingColor;
    }
    if (foundCountText)
        foundCountText->text = std::to_string(found_) + " / " + std::to_string(kArtefacts) + " found";
}

}  // namespace tapway
