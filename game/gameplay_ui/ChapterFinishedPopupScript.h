#pragma once
// The chapter-finished screen: its title names the chapter (or the world), a bar shows the share of stars
// earned over its levels, up to three stars light one after another, and continue sends the character on.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tapway {

class LanguageChangerText;
struct GlobalData;

class ChapterFinishedPopupScript : public engine::Behaviour<ChapterFinishedPopupScript> {
  public:
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<LanguageChangerText> chapterFinishedText;
    engine::Ref<LanguageChangerText> worldFinishedText;
    engine::Ref<engine::ui::Image> levelsProgressFillBar;
    std::array<engine::Ref<engine::Object>, 3> allActiveStarsObjs;
    bool isWorldFinished = false;

    void Awake() override;
    void UpdateTitleText();
    void UpdateChapterProgressInfo();
    void UpdateWorldProgressInfo();
    engine::Routine ActivateStarsCo(int currentStarsToActivate);
    void OnContinueButton();

    // Stored stars over `count` levels from `firstLevel`, weighted 1.0 / 0.66 / 0.33 and summed in level
    // order in single precision, divided by `count`.
    static float StarShare(const GlobalData& data, int firstLevel, int count);

  private:
    void ShowProgress(float fill);
    bool bound_ = false;
};

}  // namespace tapway
