#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/CharacterShopView.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/characters/ShopScenes.h"
#include "game/core/DataManager.h"
#include "tests/game/characters/MenuFixture.h"

namespace tapway {
namespace {

// The shop and the first-start popup as the main menu holds them, the menu's manager stood in for by an
// object that keeps the delayed actions it is handed.
class MainMenuShop : public testing::MenuFixture {
  protected:
    struct Delayed {
        std::function<void()> action;
        float delay;
    };

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartEngine("menushop"));
        engine::ui::Canvas& canvas = engine::ui::CreateCanvas("MainMenuCanvas");
        const CharacterShopView shop = BuildCharacterShop(canvas.gameObject());
        page = shop.page.get();
        popup = &BuildFirstCharacterPopup(canvas.gameObject());
        menu = &engine->CreateObject("MainMenuManager");
        engine::Ref<CharacterSelectionPageScript> menuPage(*page);
        // Hands over the menu object, a getter for its page and a runner for delayed actions. The
        // runner captures this fixture, so the connection must not outlive it.
        shop_scenes::ConnectMainMenu({*menu, [menuPage] { return menuPage.get(); },
                                      [this](std::function<void()> action, float delay) {
                                          delayed.push_back({std::move(action), delay});
                                      }});
        engine->Frame();
    }
    void TearDown() override {
        // Disconnected before the base class tears down, so no call can reach the fixture through
        // the old runner.
        shop_scenes::ConnectMainMenu({});
        MenuFixture::TearDown();
    }
    void OpenPage() {
        page->gameObject().SetActive(true);
        // Fills the buttons from the store, so ownership written directly to the store shows only
        // after this call.
        page->InitCharacterPageInfo();
        engine->Frame();
    }
    // One look per character in index order: 0 is not owned, 1 is owned and 2 is owned and
    // selected.
    std::vector<int> Looks() {
        std::vector<int> out;
        for (int i = 0; i < kCharacterCount; ++i) out.push_back(page->button(i)->shownLook());
        return out;
    }

    CharacterSelectionPageScript* page = nullptr;
    FirstCharacterPopup* popup = nullptr;
    engine::Object* menu = nullptr;
    std::vector<Delayed> delayed;
};

TEST_F(MainMenuShop, TheFreeFirstCharacterShowsSelectedInTheShop) {
    OpenPage();
    EXPECT_EQ(Looks(), std::vector<int>(9, 0)) << "nothing owned on a first start";
    popup->gameObject().SetActive(true);
    engine->Frame();
    popup->allCharacterButtons[1]->Press();
    popup->confirmCharacterButton->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Looks(), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0})) << "the menu's page was refreshed";

    // Ownership is written straight to the store in place of a purchase, and the page is refreshed
    // so that button 4 selects instead of offering to buy. Character 1 then drops from look 2 to 1
    // while 4 takes the 2.
    store->CurrentGlobalData.CharatersLockState[4] = 1;
    page->InitCharacterPageInfo();
    page->button(4)->CharacterSelectButton->Press();
    EXPECT_EQ(store->CurrentGlobalData.SelectedCharacter, 4);
    EXPECT_EQ(Looks(), (std::vector<int>{0, 1, 0, 0, 2, 0, 0, 0, 0})) << "selected without a gameplay scene";
}

TEST_F(MainMenuShop, TheAdvertisementWaitsOnTheMenuManagerWhileTheMenuRuns) {
    // Character 0 is owned and 6 is not, so pressing 6 opens the purchase popup.
    store->CurrentGlobalData.CharatersLockState[0] = 1;
    OpenPage();
    page->button(6)->CharacterSelectButton->Press();
    ConfirmBuyCharacter& confirm = *page->ConfirmBuyCharacterPopup;
    ASSERT_TRUE(confirm.gameObject().activeSelf());
    confirm.rewardedAdButton->interactable = true;  // as the availability check does once online
    confirm.rewardedAdButton->Press();
    EXPECT_FALSE(confirm.gameObject().activeSelf());
    // The popup has closed, yet the action is only queued with the menu's runner, with a delay of
    // 0.25 seconds.
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_FLOAT_EQ(delayed[0].delay, 0.25f);
    EXPECT_TRUE(delayed[0].action);

    // Once the menu's manager is gone the shop no longer counts it as running.
    engine::Destroy(*menu);
    // The frame lets the destruction take effect before the connection is asked again.
    engine->Frame();
    EXPECT_FALSE(shop_scenes::MainMenuRunning());
    EXPECT_EQ(shop_scenes::MenuPage(), nullptr);
    // A false result tells the caller that nobody took the action, and the list keeps its single
    // entry.
    EXPECT_FALSE(shop_scenes::RunWithDelay([] {}, 0.25f)) << "nor any other manager";
    EXPECT_EQ(delayed.size(), 1u);
}

}  // namespace
}  // namespace tapway
