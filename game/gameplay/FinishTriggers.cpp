#include "game/gameplay/FinishTriggers.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"

namespace tapway {

void FinishLevelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManager* manager = GameManager::Instance();
    DataManager* data = DataManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!manager || !data || !player) return;
    const engine::Vec3 position = transform().position();
    if (data->CurrentGameplayLevelLocalIndex + 1 == data->MaxLevels) {
        if (ChapterFinishedPopupScript* popup = manager->chapterFinishedPopupScript.get()) {
            popup->gameObject().SetActive(true);
            const bool worldEnd = data->CurrentGameplayChapter + 1 == data->MaxChapters;
            popup->isWorldFinished = worldEnd;
            gameplay_audio::PlaySound(worldEnd ? GameSound::WinWorld : GameSound::WinChapter);
            popup->UpdateTitleText();
        }
        if (manager->levelProgressStatsScript) manager->levelProgressStatsScript->ToggleHighLightInfo(true);
        player->PlayerPlayState(false);
        player->OnLevelFinished(position, false);
        player->UpdateCharacterSpeed(2);
    } else {
        gameplay_audio::PlaySound(GameSound::WinLevel);
        player->OnLevelFinished(position, true);
    }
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
