// The character page opened from the main menu's CHARACTERS button: it covers the menu, so its back
// button and the back key must close it, also after a purchase confirmation has come and gone; and a
// purchase plays its moment in the confirmation before the page shows the character owned.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/AudioService.h"
#include "game/audio/SoundManager.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/characters/PurchaseMoment.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

// The tests share MenuShop, which prepares the store, loads the menu offline and goes to screen 0;
// they then steer through Open, TapCard and the buttons of the confirmation. Page and popup count
// as shown only when their parents are active too. One parameterised test runs the same steps over
// several ways of closing the confirmation. The purchase test instead takes snapshots with Look at
// the start, middle and end of the moment and compares them with the store, which changes as soon
// as BUY is pressed.
class MenuShop {
  public:
    // The store is filled before LoadMenu so that the menu starts with these values. The default
    // of 0 currency is a player who cannot afford a purchase.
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
    // Goes down from the page through its Header, so a BackButton elsewhere in the scene is not
    // picked up by mistake. Both names must match the scene's objects.
    engine::ui::Button& pageBack() {
        engine::Transform* header = page().transform().Find("Header");
        engine::Transform* b = header ? header->Find("BackButton") : nullptr;
        EXPECT_NE(b, nullptr);
        return *b->gameObject().GetComponent<engine::ui::Button>();
    }
    ConfirmBuyCharacter& popup() { return *page().ConfirmBuyCharacterPopup; }
    bool pageShown() { return page().gameObject().activeInHierarchy(); }
    bool popupShown() { return popup().gameObject().activeInHierarchy(); }
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    void Open() {
        world.Press(opener());
        ASSERT_TRUE(pageShown()) << "the characters button opens the page";
    }
    void TapCard(int i) { world.Press(*page().button(i)->CharacterSelectButton); }
    // Plays frames until the confirmation has closed (a purchase's moment included).
    bool WaitForClose() {
        // The limit is one second more than the moment itself, so a confirmation that stays open
        // ends in a false result for the caller to check.
        return world.RunUntil([&] { return !popupShown(); }, PurchaseMoment::kDuration + 1);
    }

    // Members are built in this order and destroyed in reverse: the connection state must be set
    // before the world exists and outlast it.
    Reachability net;
    MenuWorld world;
};

TEST(MenuCharacterPage, ClosesByItsBackButtonAndByTheBackKey) {
    MenuShop shop;
    shop.Open();
    shop.world.Press(shop.pageBack());
    EXPECT_FALSE(shop.pageShown()) << "the page's back button closes it";
    // A subscription left behind would let the back key act for a page that is already closed.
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
    // Look 2 is the card of the owned, selected character, while 0 is one not owned. Card 0 needs
    // no purchase here, so a single back key is enough to close the page afterwards.
    EXPECT_EQ(shop.page().button(0)->shownLook(), 2);
    shop.world.PressBack();
    EXPECT_FALSE(shop.pageShown());
}

// Each way out of the purchase confirmation leaves the page open, and the back key then closes it.
struct CloseCase {
    // Also becomes the last part of the test's name, where googletest accepts only letters, digits
    // and underscores.
    const char* name;
    int currency;
    // Called with the confirmation for character 1 open; it must have closed it by the time it
    // returns, as the test checks that right away.
    std::function<void(MenuShop&)> close;
};

// googletest finds this overload by argument type and prints the case's name in messages; without
// it the struct would appear as raw bytes.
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
    // One press must be enough, so the confirmation has to hand the back key back to the page. In
    // the BackKey case this is the second press: the first closed the confirmation, this one the
    // page.
    shop.world.PressBack();
    EXPECT_FALSE(shop.pageShown()) << "the back key then closes the page";
    EXPECT_EQ(shop.world.shownPage(), 0);
    EXPECT_FALSE(shop.world.back().currentSubscribedAction.usable());
}

// 5000 currency leads to the question with BUY and cancel, 0 to the not-enough message with its OK
// button. The closing lambda turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, MenuCharacterPageAfterConfirmation,
    ::testing::Values(
        CloseCase{"Cancel", 5000, [](MenuShop& s) { s.world.Press(*s.popup().declineBuyButton); }},
        CloseCase{"Buy", 5000,
                  [](MenuShop& s) {
                      s.world.Press(*s.popup().confirmBuyButton);
                      EXPECT_TRUE(s.WaitForClose()) << "the purchase's moment ends by itself";
                  }},
        CloseCase{"BackKeyDuringThePurchase", 5000,
                  [](MenuShop& s) {
                      // No wait between the two presses, so the back key arrives while the
                      // purchase's moment is still running.
                      s.world.Press(*s.popup().confirmBuyButton);
                      s.world.PressBack();
                  }},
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

// What the player sees between BUY and the page: the character turning, a burst and a sound.
struct MomentSeen {
    bool popupShown, buttonsShown, boughtShown, burstShown, soundPlaying;
    int cardLook;
    // Degrees turned so far. The preview also drifts while idle, so only the difference between
    // two readings says something.
    float turned;
};

// Only reads, without advancing time, so it can be called at any point. The values are listed in
// the field order of MomentSeen; the first five are all bool, so a swapped pair would still
// compile. Either button being active counts as buttons shown, while the burst needs both its
// object active and a flash that is not fully transparent.
MomentSeen Look(MenuShop& shop, int character) {
    ConfirmBuyCharacter& popup = shop.popup();
    const PurchaseMoment& moment = *popup.purchaseMoment;
    const SoundManager* sound = SoundManager::Instance();
    return {shop.popupShown(),
            popup.confirmBuyButton->gameObject().activeSelf() ||
                popup.declineBuyButton->gameObject().activeSelf(),
            popup.boughtText->activeInHierarchy(),
            moment.burst->activeInHierarchy() && moment.flash->color.a > 0,
            sound && sound->purchaseSoundSource && sound->purchaseSoundSource->isPlaying(),
            shop.page().button(character)->shownLook(),
            popup.previewTurntables[size_t(character)]->turned()};
}

TEST(MenuCharacterPage, APurchasePlaysItsMomentBeforeThePageShowsTheCharacterOwned) {
    MenuShop shop(5000);
    // MenuShop has already loaded the menu by now; what matters is that the service is there
    // before BUY asks for its sound.
    shop.world.engine().AddService<engine::AudioService>();  // silent, but it keeps what plays
    const int character = 4;
    // Read from the catalogue, so a new price does not break the test as long as 5000 still covers
    // it.
    const int price = kCharacterCatalogue[size_t(character)].price;
    shop.Open();
    shop.TapCard(character);
    ASSERT_TRUE(shop.popupShown());
    // Taken before BUY, as the baseline for both turn checks below.
    const float turnedBefore = shop.popup().previewTurntables[size_t(character)]->turned();
    shop.world.Press(*shop.popup().confirmBuyButton);

    const MomentSeen start = Look(shop, character);
    EXPECT_TRUE(start.popupShown) << "the confirmation stays for the moment";
    EXPECT_FALSE(start.buttonsShown) << "nothing left to press twice";
    EXPECT_TRUE(start.boughtShown);
    EXPECT_TRUE(start.burstShown);
    EXPECT_TRUE(start.soundPlaying) << "the purchase sound was asked for";
    EXPECT_EQ(start.cardLook, 0) << "the page does not show it owned yet";
    EXPECT_EQ(shop.world.store().CurrentGlobalData.CurrencyPoints, 5000 - price) << "but it is bought";
    EXPECT_EQ(shop.world.store().CurrentGlobalData.CharatersLockState[size_t(character)], 1);

    shop.world.Seconds(PurchaseMoment::kDuration / 2);
    const MomentSeen middle = Look(shop, character);
    EXPECT_TRUE(middle.popupShown);
    EXPECT_GT(middle.turned - turnedBefore, 180) << "the character turns fast, well past its slow drift";
    EXPECT_EQ(middle.cardLook, 0);
    // A second BUY, from code as the hidden button cannot be tapped, takes nothing more.
    shop.page().BuyCharacter();

    ASSERT_TRUE(shop.WaitForClose());
    const MomentSeen end = Look(shop, character);
    EXPECT_GE(end.turned - turnedBefore, 360) << "a whole turn";
    EXPECT_FALSE(end.burstShown);
    EXPECT_EQ(end.cardLook, 2) << "then the page shows it owned and running";
    EXPECT_EQ(shop.page().currencyPointsText->text, std::to_string(5000 - price));
    // Had the extra BuyCharacter call been charged, this would read 5000 - 2 * price.
    EXPECT_EQ(shop.world.store().CurrentGlobalData.CurrencyPoints, 5000 - price) << "taken once";
    EXPECT_EQ(shop.world.store().CurrentGlobalData.SelectedCharacter, character);
    EXPECT_TRUE(shop.pageShown());
}

TEST(MenuCharacterPage, TheBackKeyDuringThePurchaseKeepsItAndShowsItOwned) {
    MenuShop shop(5000);
    const int price = kCharacterCatalogue[2].price;
    shop.Open();
    shop.TapCard(2);
    shop.world.Press(*shop.popup().confirmBuyButton);
    shop.world.Frames(10);
    // Makes sure the back key falls inside the moment; with the moment already over, the press
    // would close the page instead.
    ASSERT_TRUE(shop.popup().purchaseMoment->playing());
    shop.world.PressBack();
    EXPECT_FALSE(shop.popupShown()) << "the back key ends the moment";
    EXPECT_TRUE(shop.pageShown()) << "and leaves the page open";
    EXPECT_FALSE(shop.popup().purchaseMoment->playing());
    // No frames are run after the back key: cutting the moment short must update the card at once,
    // just as its normal end does.
    EXPECT_EQ(shop.page().button(2)->shownLook(), 2);
    EXPECT_EQ(shop.world.store().CurrentGlobalData.CharatersLockState[2], 1);
    EXPECT_EQ(shop.world.store().CurrentGlobalData.CurrencyPoints, 5000 - price);
    EXPECT_EQ(shop.world.store().CurrentGlobalData.SelectedCharacter, 2);
    // Opened again, the confirmation of another character asks again with its buttons.
    shop.TapCard(5);
    // The interrupted moment had hidden the buttons and shown the bought text, so the popup must
    // undo both when it opens for another character. What is left after the first purchase has to
    // cover character 5 for the question to appear.
    ASSERT_TRUE(shop.popupShown());
    EXPECT_TRUE(shop.popup().confirmBuyButton->gameObject().activeSelf());
    EXPECT_FALSE(shop.popup().boughtText->activeSelf());
    EXPECT_TRUE(shop.popup().askForBuyText->activeSelf());
}

}  // namespace
}  // namespace tapway::scenario
