#include "game/characters/CharacterSelectionPageScript.h"

#include <string>

#include "game/core/DataManager.h"

namespace tapway {

void CharacterSelectionPageScript::InitCharacterPageInfo() {
    DataManager* data = DataManager::Instance();
    owned_ = 0;
    int selected = 0;
    if (data) {
        for (int i = 0; i < kCharacters && size_t(i) < data->CurrentGlobalData.CharatersLockState.size(); ++i)
            if (data->CurrentGlobalData.CharatersLockState[size_t(i)] == 1) ++owned_;
        selected = data->CurrentGlobalData.SelectedCharacter;
        if (selected < 0 || selected >= kCharacters) selected = 0;
    }
    if (ownedCountText)
        ownedCountText->text = std::to_string(owned_) + " / " + std::to_string(kCharacters) + " owned";
    if (selectedText) selectedText->text = "Running: character " + std::to_string(selected + 1);
}

}  // namespace tapway
