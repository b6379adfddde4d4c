/*
 * Sets the tutorial-played flag to 1 in the shared global data on waking, unless it is already 1
 * or no data manager exists.
 */
#include "game/gameplay_ui/TutorialTapScript.h"

#include "engine/core/Log.h"
#include "game/core/DataManager.h"

namespace tapway {

void TutorialTapScript::Awake() {
    DataManager* data = DataManager::Instance();
    if (!data || data->CurrentGlobalData.PlayedTutorial == 1) return;
    data->CurrentGlobalData.PlayedTutorial = 1;
    engine::log::Info("Tutorial marked as played");
}

}  // namespace tapway
