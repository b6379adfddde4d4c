#include "game/gameplay_ui/OnLevelCompleteInfo.h"

#include "engine/core/Log.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/GameManager.h"

namespace tapway {

void OnLevelCompleteInfo::UpdateOnLevelFinishedInfo() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (manager->ArtefactsManager) manager->ArtefactsManager->ForceCloseArtefactPopup();
    diamonds_ = manager->GatheredDiamonds;
    score_ = manager->GatheredAchivPoints;
    engine::log::Info("Level complete: +", diamonds_, " diamonds, +", score_, " points");
}

}  // namespace tapway
