#pragma once
// One level button of the level select (its number in the chapter, up to three stars, its lock state), and
// the tab of twelve buttons that tells them their chapter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tapway {

class LevelButtonSelect : public engine::Behaviour<LevelButtonSelect> {
  public:
    enum State { Locked = 0, Unlocked = 1, Highlighted = 2 };

    engine::Ref<engine::ui::Text> levelNumberText;
    std::vector<engine::Ref<engine::ui::Image>> allStarsImage;
    engine::Ref<engine::ui::Button> buttonImage;
    int levelNumber = 0;      // within the world, 0-239
    int chapterNumber = 0;    // within the world, 0-based
    int levelLocalIndex = 0;  // within the chapter, 0-based
    engine::Vec4 disabledColor{1, 1, 1, 0.3f};
    engine::Vec4 highlightedColor{0.98f, 0.75f, 0.3f, 1};

    void Start() override;
    void OnLevelClick() { StartRoutine("OnClickLevelCo", OnClickLevelCo()); }
    void ReciveColors(engine::Vec4 disabledColorRecived, engine::Vec4 highlightedColorRecived);
    void UpdateLevelButtonInfo(int levelNumberCount, int numberOfStarsCount);
    void UpdateChapterNumber(int chNumber) { chapterNumber = chNumber - 1; }
    void UpdateWorldLevelIndex(int levelNumberCount) { levelNumber = levelNumberCount; }
    void UpdateLockState(bool locked);
    void UpdateButtonAndTextOnState(int stateIndex);
    int state() const { return state_; }

  private:
    engine::Routine OnClickLevelCo();
    int state_ = Unlocked;
};

class LevelsTabScript : public engine::Behaviour<LevelsTabScript> {
  public:
    int SelectedChapter = 1;  // 1-based
    int SelectedPage = 1;     // within the chapter; read by nothing

    void Start() override { InitLevelButtonsInfo(); }
    void InitLevelButtonsInfo();
};

}  // namespace tapway
