#pragma once
// The 3-2-1 countdown before every run: each digit grows from nothing to its designed scale, rests, and
// after "1" the character runs. Runs on game time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace tapway {

class StartGameCountdown : public engine::Behaviour<StartGameCountdown> {
  public:
    engine::Ref<engine::ui::Text> countDownText;
    engine::Vec3 textInitialScale{1, 1, 1};

    // Records the designed scale when the object first wakes, which is before the first countdown starts.
    void Awake() override;
    void StartCountdownForGame();
    void ResetTextSizeAndSetString(const std::string& textToDisplay);

    std::string shownText() const;
    float digitScale() const;

  private:
    engine::Routine StartCountdownCo();
    bool scaleRecorded_ = false;
};

}  // namespace tapway
