#pragma once
// The level-select page: one world's 240 levels on twenty tabs of twelve, refilled for the world chosen
// on the main page; the world number, the chapter of the tab in view, the world's progress bar and two
// bobbing arrows. Opening it shows the tab of the highest unlocked level.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"

namespace tapway {

class LanguageChangerText;
class LevelButtonSelect;
class LevelsTabScript;

class SelectLevelPageScript : public engine::Behaviour<SelectLevelPageScript> {
  public:
    static constexpr int kLevelsPerTab = 12;

    engine::Ref<LanguageChangerText> selectedWorldText;
    engine::Ref<LanguageChangerText> selectedChapterText;
    engine::Ref<engine::ui::Image> levelsProgressFillBar;
    engine::Ref<engine::ui::HorizontalScrollSnap> levelsPageScrollSnap;
    std::vector<engine::Ref<LevelsTabScript>> allLevelsTab;
    std::vector<engine::Ref<LevelButtonSelect>> allLevelButtons;
    engine::Vec4 disabledColor{1, 1, 1, 0.3f};
    engine::Vec4 highlightedColor{0.98f, 0.75f, 0.3f, 1};
    int selectedChapter = 1;
    std::array<engine::Ref<engine::Object>, 2> pageArrows;

    void Start() override;
    void Update() override;

    void RefreshInfoAndData();
    void UpdateWorldText();
    void UpdateChapterText();
    void UpdateProgressFillBar();
    void InitLevelButtonsInfo();
    void OnIndicatorUpdate();
    int pageToGo() const { return currentPageToGo; }

    // The share of a world shown by its bar: unlocked levels and their stars, half each.
    static float WorldProgress(std::span<const int32_t> lockStates, std::span<const int32_t> stars,
                               int firstLevel, int levels);

  private:
    engine::Routine WaitForFrameEndToToggleScreen();
    float rightArrowStaticPos = 0;
    int currentPageToGo = 0;
};

}  // namespace tapway
