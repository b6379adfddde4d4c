#pragma once
// The 3-2-1 countdown before every run; at its end the character runs.
#include <string>

#include "engine/core/Component.h"

namespace tapway {

class StartGameCountdown : public engine::Behaviour<StartGameCountdown> {
public:
    float textInitialScale = 1;

    void StartCountdownForGame();
    void ResetTextSizeAndSetString(const std::string& textToDisplay);

    const std::string& shownText() const { return text_; }
    float digitScale() const { return scale_; }

private:
    engine::Routine StartCountdownCo();
    std::string text_;
    float scale_ = 0;
};

}  // namespace tapway
