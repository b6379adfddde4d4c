// The character page opened from the main menu's CHARACTERS button: it covers the menu, so its back
// button and the back key must close it, also after a purchase confirmation has come and gone.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

class MenuShop {
  public:
    explicit MenuShop(int currency = 0) : net(false) {
        world.store().CurrentGlobalData.LegalTermsAccepted = 1;
        world.store().CurrentGlobalData.CurrencyPoints = currency;
        world.LoadMenu();
        world.menu().mainMenuScrollSnap->GoToScreen(0);
        world.Frames(1);
    }

    engine::ui::Button& opener() {
        engine::Object* o = world.engine().Find("CharactersButton");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<engine::ui::Button>();
    }
    CharacterSelectionPageScript& page() { return *world.menu().GetCharacterSelectionPageScript(); }
    engine::ui::Button& pageBack() {
        engine::Transform* b = page().transform().Find("BackButton");
        EXPECT_NE(b, nullptr);
        return *b->gameObject().GetComponent<engine::ui::Button>();
    }
    ConfirmBuyCharacter& popup() { return *page().ConfirmBuyCharacterPopup; }
    bool pageShown() { return page().gameObject().activeInHierarchy(); }
    bool popupShown() { return popup().gameObject().activeInHierarchy(); }
    void Open() {
        world.Press(opener());
        ASSERT_TRUE(pageShown()) << "the characters button opens the page";
    }
    void TapCard(int i) { world.Press(*page().button(i)->CharacterSelectButton); }

    Reachability net;
    MenuWorld world;
};

TEST(MenuCharacterPage, ClosesByItsBackButtonAndByTheBackKey) {
    MenuShop shop;
    shop.Open();
    shop.world.Press(shop.pageBack());
    EXPECT_FALSE(shop.pageShown()) << "the page's back button closes it";
    EXPECT_FALSE(shop.world.back().currentSubscribedAction.usable()) << "and gives the back key up";

    shop.Open();
    shop.world.PressBack();
    EXPECT_FALSE(shop.pageShown()) << "the back key closes it";
    EXPECT_EQ(shop.world.shownPage(), 0) << "back on the main page";
    shop.world.PressBack();
    EXPECT_EQ(shop.world.shownPage(), 0) << "a further back key has nothing to close";

    // Opened again after closing: still a way out, and a tap on a card still selects.
    shop.Open();
    shop.TapCard(0);
    EXPECT_EQ(shop.page().button(0)->shownLook(), 2);
    shop.world.PressBack();
    EXPECT_FALSE(shop.pageShown());
}

// Each way out of the purchase confirmation leaves the page open, and the back key then closes it.
struct CloseCase {
    const char* name;
    int currency;
    std::function<void(MenuShop&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MenuCharacterPageAfterConfirmation : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MenuCharacterPageAfterConfirmation, TheBackKeyClosesThePage) {
    const CloseCase c = GetParam();
    MenuShop shop(c.currency);
    shop.Open();
    shop.TapCard(1);
    ASSERT_TRUE(shop.popupShown());
    c.close(shop);
    EXPECT_FALSE(shop.popupShown());
    EXPECT_TRUE(shop.pageShown()) << "closing the confirmation leaves the page open";
    shop.world.PressBack();
    EXPECT_FALSE(shop.pageShown()) << "the back key then closes the page";
    EXPECT_EQ(shop.world.shownPage(), 0);
    EXPECT_FALSE(shop.world.back().currentSubscribedAction.usable());
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, MenuCharacterPageAfterConfirmation,
    ::testing::Values(
        CloseCase{"Cancel", 5000, [](MenuShop& s) { s.world.Press(*s.popup().declineBuyButton); }},
        CloseCase{"Buy", 5000, [](MenuShop& s) { s.world.Press(*s.popup().confirmBuyButton); }},
        CloseCase{"NotEnoughOk", 0, [](MenuShop& s) { s.world.Press(*s.popup().okButtonForNoMoney); }},
        CloseCase{"BackKey", 0, [](MenuShop& s) { s.world.PressBack(); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MenuCharacterPage, ItsBackButtonStillClosesItAfterAConfirmation) {
    MenuShop shop(5000);
    shop.Open();
    shop.TapCard(1);
    shop.world.Press(*shop.popup().declineBuyButton);
    shop.world.Press(shop.pageBack());
    EXPECT_FALSE(shop.pageShown());
    EXPECT_FALSE(shop.world.back().currentSubscribedAction.usable())
        << "nothing left behind for the back key";
}

}  // namespace
}  // namespace tapway::scenario
