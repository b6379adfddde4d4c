/*
 * Shows a level's number, stars and lock state, and carries a tap through to
 * MainMenuManager::OnLevelPlay. A tap first runs a short press effect in a routine and only then
 * passes on the indices stored in the button, so those must be set before. LevelsTabScript fills
 * in the chapter index of the buttons that are its children.
 */
#include "game/menu/LevelButtonSelect.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/app/ClickSound.h"
#include "game/menu/MainMenuManager.h"

namespace tapway {

void LevelButtonSelect::Start() {
    if (buttonImage)
        buttonImage->onClick.AddListener([this] {
            StartRoutine("OnClickLevelCo", OnClickLevelCo());
            PlayClickSound();
        });
}

// Shrinks the button to 90% for 0.1 s, restores it and lets the frame end before the level starts.
// The indices are read after the waits, so their values at that moment count.
engine::Routine LevelButtonSelect::OnClickLevelCo() {
    transform().SetLocalScale({0.9f, 0.9f, 1});
    co_await engine::WaitRealtime(0.1);
    transform().SetLocalScale({1, 1, 1});
    co_await engine::EndOfFrame();
    if (MainMenuManager* menu = MainMenuManager::Instance())
        menu->OnLevelPlay(levelNumber, levelLocalIndex, chapterNumber);
}

// Only stores the colours; they show from the next UpdateLevelButtonInfo or
// UpdateButtonAndTextOnState.
void LevelButtonSelect::ReciveColors(engine::Vec4 disabledColorRecived,
                                     engine::Vec4 highlightedColorRecived) {
    disabledColor = disabledColorRecived;
    highlightedColor = highlightedColorRecived;
}

void LevelButtonSelect::UpdateLevelButtonInfo(int levelNumberCount, int numberOfStarsCount) {
    if (levelNumberText) levelNumberText->text = std::to_string(levelNumberCount);
    // The number on the button is 1-based: level 5 has local index 4.
    levelLocalIndex = levelNumberCount - 1;
    // All stars are dimmed first, so a button filled again with fewer stars does not keep the old
    // ones.
    for (auto& star : allStarsImage)
        if (star) star->color = disabledColor;
    for (int i = 0; i < numberOfStarsCount && size_t(i) < allStarsImage.size(); ++i)
        if (allStarsImage[size_t(i)]) allStarsImage[size_t(i)]->color = {1, 1, 1, 1};
}

void LevelButtonSelect::UpdateLockState(bool locked) {
    if (buttonImage) buttonImage->interactable = !locked;
    UpdateButtonAndTextOnState(locked ? Locked : Unlocked);
}

// Changes colours only; whether the button can be pressed is set in UpdateLockState. Values other
// than Locked and Highlighted give white.
void LevelButtonSelect::UpdateButtonAndTextOnState(int stateIndex) {
    state_ = stateIndex;
    engine::Vec4 c{1, 1, 1, 1};
    if (stateIndex == Locked) c = disabledColor;
    if (stateIndex == Highlighted) c = highlightedColor;
    if (levelNumberText) levelNumberText->color = c;
    if (buttonImage) {
        engine::ui::ColorBlock& colors = buttonImage->colors;
        colors.normalColor = colors.highlightedColor = colors.pressedColor = c;
    }
}

void LevelsTabScript::InitLevelButtonsInfo() {
    for (engine::Transform* child : transform().children()) {
        // The tab counts chapters from 1 and the button from 0, so tab chapter 3 is stored as 2.
        if (auto* button = child->gameObject().GetComponent<LevelButtonSelect>())
            button->chapterNumber = SelectedChapter - 1;
        else
            engine::log::Error("Level tab '", gameObject().name(), "' holds a child without a level button");
    }
}

}  // namespace tapway
