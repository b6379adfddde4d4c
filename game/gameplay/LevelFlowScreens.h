#pragma once
// The gameplay screens as the level flow sees them. The screens library builds them and hands the level
// flow one wiring value (the screens and controls it names) and one link it calls at the steps where it
// updates a screen; so the screens depend on the level flow and never the reverse.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tapway {

class LevelProgressStatsUIScript;
class LevelFailedPopupScript;
class ChapterFinishedPopupScript;
class StartGameCountdown;
class OnLevelCompleteInfo;
class ArtefactsPageScript;
class CharacterSelectionPageScript;

// The screens and scene controls the level flow works with, set in one assignment by the scene builder.
struct GameplayScreenWiring {
    engine::Ref<LevelProgressStatsUIScript> levelProgressStatsScript;
    engine::Ref<LevelFailedPopupScript> levelFailedPopupScript;
    engine::Ref<ChapterFinishedPopupScript> chapterFinishedPopupScript;
    engine::Ref<StartGameCountdown> startGameCountdownScript;
    engine::Ref<OnLevelCompleteInfo> onLevelCompleteInfoUI;

    engine::Ref<ArtefactsPageScript> artefactsPageScript;
    engine::Ref<engine::ui::Button> artefactsPageBackButton;
    engine::Ref<CharacterSelectionPageScript> characterSelectionPageScript;
    engine::Ref<engine::ui::Button> charactersPageBackButton;
    std::vector<engine::Ref<engine::ui::Button>> slowPlayerButtons;
    std::vector<engine::Ref<engine::Object>> slowPlayerAdTexts;
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::Object> gamePausedObj;
    engine::Ref<engine::ui::Button> lvlFailedSoundOnButton;
    engine::Ref<engine::ui::Button> lvlFailedSoundOffButton;
    engine::Vec4 lvlFailedTextDisabledColor{1, 1, 1, 0.35f};
    engine::Vec4 audioOnTextEnabledColor{1, 1, 1, 1};
    engine::Ref<engine::ui::Text> currencyText;
};

// What the level flow asks of the screens above; each call does nothing for a screen that is missing.
class LevelFlowScreens : public engine::Component {
  public:
    // The progress bar.
    virtual void UpdateStatsOnText() = 0;
    virtual void UpdateProgressBar(int totalJewels, int currentJewels) = 0;
    virtual void ToggleHighLightInfo(bool isHighlight) = 0;
    virtual void CloseStatsBar() = 0;
    // Stars earned in the current level; -1 without a bar.
    virtual int StarsActivated() const = 0;

    // The countdown: activated, then its 3-2-1 started.
    virtual void StartCountdownForGame() = 0;
    virtual void ShowLevelFailedScreen() = 0;
    // The level-complete panel counts the gains up only while it is shown.
    virtual void UpdateOnLevelFinishedInfo() = 0;
    virtual void HideLevelCompleteInfo() = 0;
    // The chapter-finished screen: shown and told whether the world ends, then titled.
    virtual void ShowChapterFinishedScreen(bool isWorldFinished) = 0;
    virtual void UpdateChapterFinishedTitle() = 0;
    // The artefacts and characters pages over the paused scene: shown and filled, or hidden.
    virtual void ShowArtefactsPage(bool show) = 0;
    virtual void ShowCharactersPage(bool show) = 0;
};

}  // namespace tapway
