#pragma once
// The gameplay scene's screens on one 1080x1920 canvas: the progress bar, the start screen and countdown,
// the pause button and overlay, the level-failed, level-complete and chapter-finished screens, the
// currency display and the artefacts and character pages. Everything sits inside the reference area, so
// the screens also read well in a landscape window.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace tapway {

class LevelProgressStatsUIScript;
class StartGameplayScreen;
class StartGameCountdown;
class LevelFailedPopupScript;
class LostRunCue;
class OnLevelCompleteInfo;
class ChapterFinishedPopupScript;
class ArtefactsPageScript;
class CharacterSelectionPageScript;

struct GameplayScreens {
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<LevelProgressStatsUIScript> progressBar;
    engine::Ref<StartGameplayScreen> startScreen;
    engine::Ref<StartGameCountdown> countdown;
    engine::Ref<LevelFailedPopupScript> failedPopup;
    engine::Ref<LostRunCue> lostRunCue;  // its runner look is the scene's to set
    engine::Ref<OnLevelCompleteInfo> levelCompleteInfo;
    engine::Ref<ChapterFinishedPopupScript> chapterFinished;
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Button> resumeButton;
    engine::Ref<engine::Object> gamePausedObj;
    engine::Ref<engine::ui::Button> soundOnButton;
    engine::Ref<engine::ui::Button> soundOffButton;
    engine::Vec4 soundTextDisabledColor{1, 1, 1, 0.35f};
    engine::Vec4 soundTextEnabledColor{0.98f, 0.75f, 0.3f, 1};
    engine::Ref<engine::ui::Text> currencyText;
    engine::Ref<ArtefactsPageScript> artefactsPage;
    engine::Ref<engine::ui::Button> artefactsPageBackButton;
    engine::Ref<CharacterSelectionPageScript> charactersPage;
    engine::Ref<engine::ui::Button> charactersPageBackButton;
    std::vector<engine::Ref<engine::ui::Button>> slowPlayerButtons;
    std::vector<engine::Ref<engine::Object>> slowPlayerAdTexts;
};

// In the current scene. Components bind their buttons when they wake, after everything here is set.
GameplayScreens BuildGameplayScreens();

}  // namespace tapway
