/*
 * Turns the artefact record held by DataManager into what the collection page shows. One pass over
 * the tiles gives each its own lock state and counts the found ones on the way, and that count
 * then sets the progress bar. The record is only read here, and a later change to it shows after
 * the next InitArtefactsPageInfo.
 */
#include "game/menu/ArtefactsPageScript.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageChangerText.h"

namespace tapway {

// Both looks go off first, so at most one is on afterwards. Only 1 means found; 0 or any other
// value shows the locked look.
void ArtefactObjectScript::UpdateArtefactState(int lockState) {
    if (ArtefactUnlocked) ArtefactUnlocked->SetActive(false);
    if (ArtefactLocked) ArtefactLocked->SetActive(false);
    if (lockState == 1) {
        if (ArtefactUnlocked) ArtefactUnlocked->SetActive(true);
    } else if (ArtefactLocked) {
        ArtefactLocked->SetActive(true);
    }
}

std::string ArtefactsPageScript::PointsText(int32_t points) {
    return points < kPointsShownUpTo ? std::to_string(points) : "+" + std::to_string(kPointsShownUpTo);
}

void ArtefactsPageScript::InitArtefactsPageInfo() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const GlobalData& record = data->CurrentGlobalData;
    // Reset so that a repeated refresh does not add to the earlier count.
    currentArtefactsUnlocked_ = 0;
    allArtefactsLockstate = &record.ArtefactsLockState;
    totalArtefacts_ = int(allArtefactsLockstate->size());
    for (size_t i = 0; i < allArtefactsScripts.size(); ++i) {
        // Tile i stands for artefact i, so a tile past the end of the record has no state to show.
        if (i >= allArtefactsLockstate->size()) {
            engine::log::Error("Artefacts page: tile ", i, " has no artefact in the record");
            break;
        }
        const int state = (*allArtefactsLockstate)[i];
        if (ArtefactObjectScript* tile = allArtefactsScripts[i].get()) tile->UpdateArtefactState(state);
        if (state == 1) ++currentArtefactsUnlocked_;
    }
    if (achivPointsText) achivPointsText->ApplyValueString(PointsText(record.AchievementPoints));
    // Three found of nine fill the bar to about 0.33; without the float casts the division would
    // give 0.
    if (progressOverviewFillBar)
        progressOverviewFillBar->fillAmount = float(currentArtefactsUnlocked_) / float(totalArtefacts_);
}

}  // namespace tapway
