/*
 * Builds the first-character popup on a canvas and presses its buttons as a player would, then
 * reads the result from the widgets and from the save store. Picking a character only changes the
 * popup's looks and its index; the store is written when the pick is accepted, which also closes
 * the popup.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/characters/FirstCharacterPopupView.h"
#include "game/core/DataManager.h"
#include "tests/game/characters/MenuFixture.h"

namespace tapway {
namespace {

class FirstCharacterPopupTest : public testing::MenuFixture {
  protected:
    void SetUp() override {
        // StartEngine asserts inside itself, which only leaves that function; the macro makes
        // SetUp stop as well, before it uses an engine that was never made.
        ASSERT_NO_FATAL_FAILURE(StartEngine("first"));
        engine::ui::Canvas& canvas = engine::ui::CreateCanvas("Menu");
        popup = &BuildFirstCharacterPopup(canvas.gameObject());
        popup->gameObject().SetActive(true);
        engine->Frame();
    }
    // Counts the lit looks, so a test can tell that an earlier pick was put out and not merely
    // that the new one is lit.
    int SelectedLooks() const {
        int n = 0;
        for (auto& look : popup->allButtonsSelectedtates) n += look->activeSelf();
        return n;
    }

    FirstCharacterPopup* popup = nullptr;
};

// An index of -1 means no pick. Both ways in are tried, the disabled button and the direct call,
// and neither may close the popup or unlock a character.
TEST_F(FirstCharacterPopupTest, CannotBeAcceptedBeforeAPick) {
    EXPECT_EQ(popup->currentSelectedIndex, -1);
    EXPECT_FALSE(popup->confirmCharacterButton->interactable);
    popup->confirmCharacterButton->Press();
    popup->AcceptAndUnlockCharacter();  // even from code, nothing without a pick
    EXPECT_TRUE(popup->gameObject().activeSelf());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(store->CurrentGlobalData.CharatersLockState[size_t(i)], 0);
    EXPECT_EQ(SelectedLooks(), 0);
}

TEST_F(FirstCharacterPopupTest, TheSecondPickReplacesTheFirstAndAcceptingOwnsAndSelectsIt) {
    ASSERT_EQ(popup->allCharacterButtons.size(), 3u);
    popup->allCharacterButtons[0]->Press();
    EXPECT_TRUE(popup->allButtonsSelectedtates[0]->activeSelf());
    EXPECT_TRUE(popup->confirmCharacterButton->interactable);
    popup->allCharacterButtons[2]->Press();
    EXPECT_EQ(SelectedLooks(), 1);
    EXPECT_TRUE(popup->allButtonsSelectedtates[2]->activeSelf());
    EXPECT_FALSE(popup->allButtonsDeselectedStates[2]->activeSelf());
    EXPECT_TRUE(popup->allButtonsDeselectedStates[0]->activeSelf());
    EXPECT_EQ(popup->currentSelectedIndex, 2);

    popup->confirmCharacterButton->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    const auto& owned = store->CurrentGlobalData.CharatersLockState;
    // All nine states are checked, so the replaced first pick must not stay unlocked.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(owned[size_t(i)], i == 2 ? 1 : 0) << i;
    EXPECT_EQ(store->CurrentGlobalData.SelectedCharacter, 2);
}

}  // namespace
}  // namespace tapway
