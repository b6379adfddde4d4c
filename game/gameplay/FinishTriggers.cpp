/*
 * Turns contact with an object tagged Player into calls on the player controller. The level
 * trigger tells a chapter's last level from the others, passes OnLevelFinished a different flag
 * for each, and on the last one also brings up the chapter screen. The portal triggers report a
 * finished chapter or world and destroy themselves.
 */
#include "game/gameplay/FinishTriggers.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {

void FinishLevelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManager* manager = GameManager::Instance();
    DataManager* data = DataManager::Instance();
    PlayerController* player = PlayerController::Instance();
    // Leaving here keeps the trigger active, so a later contact can still count.
    if (!manager || !data || !player) return;
    const engine::Vec3 position = transform().position();
    // The index starts at 0: with 5 levels, index 4 is the last.
    if (data->CurrentGameplayLevelLocalIndex + 1 == data->MaxLevels) {
        if (LevelFlowScreens* screens = manager->screens.get();
            screens && manager->chapterFinishedPopupScript) {
            const bool worldEnd = data->CurrentGameplayChapter + 1 == data->MaxChapters;
            screens->ShowChapterFinishedScreen(worldEnd);
            gameplay_audio::PlaySound(worldEnd ? GameSound::WinWorld : GameSound::WinChapter);
            screens->UpdateChapterFinishedTitle();
        }
        if (manager->screens) manager->screens->ToggleHighLightInfo(true);
        player->PlayerPlayState(false);
        player->OnLevelFinished(position, false);
        player->UpdateCharacterSpeed(2);
    } else {
        gameplay_audio::PlaySound(GameSound::WinLevel);
        player->OnLevelFinished(position, true);
    }
    // Once inactive, the trigger does not report the same finish again.
    gameObject().SetActive(false);
}

void FinishChapterTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (PlayerController* player = PlayerController::Instance()) player->OnChapterFinished();
    engine::Destroy(gameObject());
}

void FinishWorldTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (PlayerController* player = PlayerController::Instance()) player->OnWorldFinished();
    engine::Destroy(gameObject());
}

}  // namespace tapway
