#pragma once
// The first-run tutorial on world 1: chat boxes advanced by taps, handing control back at fixed points
// (the level start, the two prompted moves), and PlayedTutorial set once the last box is tapped away.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace tapway {

class TutorialManager : public engine::Behaviour<TutorialManager> {
  public:
    // The running tutorial; set only when the tutorial starts.
    static TutorialManager* Instance() { return instance_.get(); }

    engine::Ref<engine::Object> tutorialCanvas;
    engine::Ref<engine::Object> tutorialTriggers;
    engine::Ref<engine::Object> tutorialTapCanvas;
    engine::Ref<engine::Object> gameStartupScreen;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> allChatBoxes;
    engine::Ref<engine::Object> pauseButton;
    int chatIndex = 0;
    bool allowCountingChats = false;

    void Start() override;
    void Update() override;

    void UpdateChatIndex(int index);
    void PauseGameForTutorial(bool isActive, bool withTapAfter);
    void ShowOnlyTap();
    void OnTutorialFinish();

  private:
    static inline engine::Ref<TutorialManager> instance_;
    // Taps count from the frame after counting was switched on, so the tap that brought a box up (or a tap
    // in the frame a trigger stopped the character) never skips the box.
    long long countingSince_ = -1;
};

}  // namespace tapway
