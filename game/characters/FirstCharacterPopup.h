#pragma once
// Shown on a first start while no character is owned: the player picks one of a few characters, which
// becomes owned and selected for free.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace tapway {

class FirstCharacterPopup : public engine::Behaviour<FirstCharacterPopup> {
  public:
    std::vector<engine::Ref<engine::ui::Button>> allCharacterButtons;
    std::vector<engine::Ref<engine::Object>> allButtonsSelectedtates;
    std::vector<engine::Ref<engine::Object>> allButtonsDeselectedStates;
    engine::Ref<engine::ui::Button> confirmCharacterButton;
    engine::Ref<engine::Object> pickFirstHint;  // says why the confirm button waits; gone at the first pick
    int32_t currentSelectedIndex = -1;

    void Awake() override;

    void ToggleButtonsAndSetSelectedIndex(int index);
    void AcceptAndUnlockCharacter();

  private:
    bool bound_ = false;
};

}  // namespace tapway
