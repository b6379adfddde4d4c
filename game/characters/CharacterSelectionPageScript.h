#pragma once
// The character page: which characters are owned and which one runs.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace tapway {

class CharacterSelectionPageScript : public engine::Behaviour<CharacterSelectionPageScript> {
  public:
    static constexpr int kCharacters = 9;
    engine::Ref<engine::ui::Text> ownedCountText;
    engine::Ref<engine::ui::Text> selectedText;

    void InitCharacterPageInfo();
    int ownedCount() const { return owned_; }

  private:
    int owned_ = 0;
};

}  // namespace tapway
