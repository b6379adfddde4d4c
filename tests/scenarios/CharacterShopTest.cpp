/*
 * Plays the character shop through whole gameplay scenes with taps, key presses and frame
 * stepping, then checks the save record, the cards, the confirmation and the running character. A
 * test prepares the record before the level loads, opens the page from the start screen and taps a
 * card; an owned character is selected at once, a locked one leads to the popup, where diamonds or
 * advertisements unlock it. The reward delegate, the analytics log and the connection flag are
 * static, so the fixture sets them up again for its test. The final test builds its own world,
 * since it needs two different levels and enters the shop from the failed screen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/audio/CharacterFootstepSounds.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/gameplay/CameraFollowScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/KitRunner.h"
#include "game/services/OstrelStudiosManager.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

using Power = PlayerController::PlayerPowerType;

// Six straight pieces and no jewels, so the balance after a run over this road shows the
// character's bonus by itself.
LevelLayout ShortLevel() {
    RoadBuilder b(2.3f);
    return b.Straight(6).Finish();
}

// The true argument also finds the screen while it is hidden. The result is dereferenced
// unchecked, so a level has to be loaded first.
StartGameplayScreen& StartScreen() {
    return *engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
}

// A gameplay scene with the back-key router and the publisher facade, the shop opened from the start screen.
class Shop {
  public:
    // The order matters: the static state is cleared first, the two service objects come next, and
    // the record is filled before Load so that the scene starts from the prepared balance, locks
    // and counters.
    explicit Shop(std::function<void(GlobalData&)> record = {}, bool online = false)
        : net(online), world(ShortLevel()) {
        // Both are static and outlive a scene. A reward action or an event left by an earlier test
        // in the same process would otherwise show up in this one.
        ostrelKit::AnalyticsLog::Shared().Reset();
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        world.engine()
            .CreateObject("AndroidBackButtonSubscriptionHolder")
            .AddComponent<AndroidBackButtonSubscriptionHolder>();
        world.engine().CreateObject("OstrelStudiosManager").AddComponent<OstrelStudiosManager>();
        // An empty std::function converts to false, so a test that needs no preparation passes
        // nothing and keeps the default record.
        if (record) record(world.store().CurrentGlobalData);
        world.Load(1, 1, 1);
    }
    // A destructor's body runs before the members are destroyed, so the reward action is dropped
    // while the scene it may refer to still exists.
    ~Shop() {
        OstrelStudiosManager::SubscribedOnRewardDelegate = {};
        ostrelKit::AnalyticsLog::Shared().Reset();
    }

    // A failed ASSERT in a helper returns from the helper alone; the test body goes on and reports
    // its own failures after this one.
    void Open() {
        world.Tap(*StartScreen().characterSelectionButton);
        world.Frames(2);
        ASSERT_TRUE(page().gameObject().activeInHierarchy());
    }
    // The index is the character's number, the same one that indexes CharatersLockState and
    // kCharacterCatalogue. The extra frame lets the selection or the popup settle before the test
    // looks.
    void TapCard(int i) {
        world.Tap(*card(i).CharacterSelectButton);
        world.Frames(1);
    }
    void Tap(engine::ui::Button& b) {
        world.Tap(b);
        world.Frames(1);
    }
    // BUY, and the purchase's moment played to its end.
    void Buy() {
        // Needs the popup open with enough diamonds, because the confirm button is hidden
        // otherwise. The wait is capped at three seconds, so a popup that stays open fails the
        // test and does not hang it.
        Tap(*popup().confirmBuyButton);
        EXPECT_TRUE(world.RunUntil([&] { return !popupShown(); }, 3)) << "the confirmation closes by itself";
    }

    CharacterSelectionPageScript& page() { return *world.manager().characterSelectionPageScript; }
    CharacterObjectButtonScript& card(int i) { return *page().button(i); }
    ConfirmBuyCharacter& popup() { return *page().ConfirmBuyCharacterPopup; }
    bool popupShown() { return popup().gameObject().activeSelf(); }
    GlobalData& record() { return world.store().CurrentGlobalData; }
    AndroidBackButtonSubscriptionHolder& back() { return *AndroidBackButtonSubscriptionHolder::Instance(); }
    // A null reference counts as not shown. activeSelf reads the object's own flag, so an element
    // can count as shown although a parent is hidden.
    bool shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
    bool shown(const engine::Ref<engine::ui::Button>& b) { return b && b->gameObject().activeSelf(); }
    // Finds the footstep set in use by comparing the current replay speed with that of each
    // configuration. The first match wins, so sets must differ in ReplaySpeed to be told apart; -1
    // means that none matches.
    int footstepSet() {
        CharacterFootstepSounds& steps = *world.player().characterSoundsScript;
        for (size_t k = 0; k < steps.allCharacterConfigClasses.size(); ++k)
            if (steps.allCharacterConfigClasses[k].ReplaySpeed == steps.replaySpeed) return int(k);
        return -1;
    }
    // Rereads the whole log on each call, so the result holds the advertisement rewards written so
    // far and not just the new ones. It also advances the scene by one frame.
    std::vector<std::string> CustomEvents() {
        world.Frames(1);  // the kit writes its events at the end of a frame
        std::vector<std::string> out;
        // If the file does not exist the stream fails at once, the loop does not run and the list
        // comes back empty, which the tests read as no event.
        std::ifstream in(DataManager::DataDirectory() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("Reward from ad") != std::string::npos) out.push_back(line);
        return out;
    }
    // Watches the sponsored break to its end, as a player would.
    void WatchAd() {
        // The start is awaited separately: the second condition is already true before the break
        // begins, so by itself it would return at once without an advertisement having played.
        ASSERT_TRUE(world.RunUntil([] { return ostrelKit::Ads::IsShowing(); }, 1)) << "the break starts";
        ASSERT_TRUE(world.RunUntil([] { return !ostrelKit::Ads::IsShowing(); }, 8)) << "and pays out";
        world.Frames(2);
    }

    // Members are built in the order of declaration and destroyed in reverse, so the connection
    // state is set before the world exists and outlasts it.
    Reachability net;
    ScreensWorld world;
};

// The record names no selected character, so the run begins with character 0. Character 3 is owned
// as well and 5 stays locked, which gives one card of each kind.
TEST(CharacterShop, ATapSelectsAnOwnedCharacterAndOpensTheConfirmationForALockedOne) {
    Shop shop([](GlobalData& r) {
        r.CharatersLockState[0] = r.CharatersLockState[3] = 1;
        r.CurrencyPoints = 50;
    });
    shop.Open();
    // The three looks are 2 for the selected character, 1 for an owned one and 0 for a locked one.
    EXPECT_EQ(shop.card(0).shownLook(), 2);
    EXPECT_EQ(shop.card(3).shownLook(), 1);
    EXPECT_EQ(shop.card(5).shownLook(), 0);

    shop.TapCard(3);
    EXPECT_EQ(shop.record().SelectedCharacter, 3);
    EXPECT_EQ(shop.card(3).shownLook(), 2);
    EXPECT_EQ(shop.card(0).shownLook(), 1) << "the first goes back to the owned look";
    EXPECT_FALSE(shop.popupShown()) << "an owned character opens no confirmation";
    EXPECT_EQ(shop.world.player().playerPowerType, Power::Diamonds_1)
        << "the running character changed at once";

    shop.TapCard(3);
    EXPECT_EQ(shop.card(3).shownLook(), 2) << "a tap on the selected one keeps it selected";

    shop.TapCard(5);
    EXPECT_TRUE(shop.popupShown());
    // The page remembers which card the popup is about, separately from SelectedCharacter, which
    // stays at 3 until a purchase succeeds.
    EXPECT_EQ(shop.page().selectedCharacterIndex, 5);
    EXPECT_EQ(shop.record().SelectedCharacter, 3) << "a locked character is not selected";
    EXPECT_EQ(shop.card(5).shownLook(), 0);
    // The popup is reused for different characters, so the model of the tapped one has to be on
    // and the previously selected one off.
    EXPECT_TRUE(shop.shown(shop.popup().allCharactersToDisplay[5]));
    EXPECT_FALSE(shop.shown(shop.popup().allCharactersToDisplay[3]));
}

struct BuyCase {
    const char* name;
    // Diamonds above the price, negative when short. The opening balance is price plus this value,
    // so after a purchase exactly this value remains.
    int currency;
    bool enough;
};

// GoogleTest picks up this overload when it prints a parameter. Without it a failure would show
// the struct as raw bytes.
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class CharacterShopBuy : public ::testing::TestWithParam<BuyCase> {};

TEST_P(CharacterShopBuy, TheConfirmationOffersTheBuyOnlyWhenTheDiamondsSuffice) {
    const BuyCase c = GetParam();
    // Taken from the catalogue, so the cases stay at the edge of the price when the price is
    // changed there.
    const int price = kCharacterCatalogue[4].price;
    Shop shop([&](GlobalData& r) {
        r.CharatersLockState[0] = 1;
        r.CurrencyPoints = price + c.currency;
    });
    shop.Open();
    EXPECT_EQ(shop.card(4).priceText->text, std::to_string(price));
    // The card and the popup mark a shortage with colours of their own: the card switches between
    // its original colour and kNotEnoughColor, the popup between gold and pure red.
    EXPECT_EQ(shop.card(4).priceText->color,
              c.enough ? shop.card(4).priceOriginalColor : CharacterObjectButtonScript::kNotEnoughColor);
    shop.TapCard(4);
    ConfirmBuyCharacter& popup = shop.popup();
    ASSERT_TRUE(shop.popupShown());
    EXPECT_EQ(popup.priceText->text, std::to_string(price));
    EXPECT_EQ(popup.priceText->color,
              c.enough ? ConfirmBuyCharacter::GoldPriceColor() : engine::Vec4(1, 0, 0, 1));
    // The popup has two exclusive sets of elements: the question with confirm and decline when the
    // diamonds suffice, the refusal with its OK button when they do not.
    EXPECT_EQ(shop.shown(popup.askForBuyText), c.enough);
    EXPECT_EQ(shop.shown(popup.confirmBuyButton), c.enough);
    EXPECT_EQ(shop.shown(popup.declineBuyButton), c.enough);
    EXPECT_EQ(shop.shown(popup.notEnoughCurrencyText), !c.enough);
    EXPECT_EQ(shop.shown(popup.okButtonForNoMoney), !c.enough);
    EXPECT_FALSE(shop.shown(popup.rewardedAdButton))
        << "a diamonds-only character has no advertisement offer";
    EXPECT_FALSE(popup.adsPlayedText->gameObject().activeSelf());

    if (c.enough) {
        shop.Buy();
        // The price is taken exactly once: in the Plenty case price + 120 goes down to 120, in
        // ExactlyEnough the balance ends at 0.
        EXPECT_EQ(shop.record().CurrencyPoints, c.currency);
        EXPECT_EQ(shop.record().CharatersLockState[4], 1);
        EXPECT_EQ(shop.record().SelectedCharacter, 4) << "the bought character runs";
        EXPECT_EQ(shop.card(4).shownLook(), 2);
        EXPECT_EQ(shop.card(0).shownLook(), 1);
        // The gameplay screen and the shop page each have their own balance text, and both must
        // follow the purchase.
        EXPECT_EQ(shop.world.manager().currencyText->text, std::to_string(c.currency));
        EXPECT_EQ(shop.page().currencyPointsText->text, std::to_string(c.currency));
        EXPECT_EQ(shop.world.player().playerPowerType, Power::Diamonds_5);
        // Every price is recoloured against the new balance.
        for (int i = 1; i < 9; ++i) {
            // Character 4 has just been bought, and character 0 was owned from the start, so the
            // loop begins at 1 and leaves out 4.
            if (i == 4) continue;
            // The comparison is strict: with 120 diamonds left a price of 120 keeps its original
            // colour and one of 121 turns to the shortage colour.
            EXPECT_EQ(shop.card(i).priceText->color, kCharacterCatalogue[size_t(i)].price > c.currency
                                                         ? CharacterObjectButtonScript::kNotEnoughColor
                                                         : shop.card(i).priceOriginalColor)
                << i;
        }
    } else {
        // OK closes the popup and changes nothing else: the balance is still price - 1, the
        // character stays locked and character 0 keeps running.
        shop.Tap(*popup.okButtonForNoMoney);
        EXPECT_EQ(shop.record().CurrencyPoints, price + c.currency);
        EXPECT_EQ(shop.record().CharatersLockState[4], 0);
        EXPECT_EQ(shop.record().SelectedCharacter, 0);
    }
    EXPECT_FALSE(shop.popupShown());
    EXPECT_GE(shop.record().CurrencyPoints, 0);
}

// The first two cases sit on either side of the limit: a balance equal to the price must buy, one
// diamond less must not. The third checks that a surplus survives.
INSTANTIATE_TEST_SUITE_P(Diamonds, CharacterShopBuy,
                         ::testing::Values(BuyCase{"ExactlyEnough", 0, true}, BuyCase{"OneShort", -1, false},
                                           BuyCase{"Plenty", 120, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Pins what happens above the cap: the purchase succeeds and unlocks character 8, yet the balance
// reads 1000000005 before and after it.
TEST(CharacterShop, ABalanceBeyondTheCapIsKeptWhenBuying) {
    Shop shop([](GlobalData& r) {
        r.CharatersLockState[0] = 1;
        r.CurrencyPoints = 1000000005;  // past the capped addition's limit: additions no longer change it
    });
    shop.Open();
    shop.TapCard(8);
    shop.Buy();
    EXPECT_EQ(shop.record().CharatersLockState[8], 1);
    EXPECT_EQ(shop.record().CurrencyPoints, 1000000005);
}

TEST(CharacterShop, ThreeAdvertisementsUnlockCharacterThreeAndReportItOnce) {
    Shop shop(
        [](GlobalData& r) {
            // One advertisement is already counted, so two remain: the first takes the counter to
            // 2 and unlocks nothing, the second reaches 3 and unlocks.
            r.CharatersLockState[0] = 1;
            r.Character_03_ADS_Complete = 1;
        },
        true);
    shop.Open();
    EXPECT_EQ(shop.card(3).adsCountText->text, "1/3");
    EXPECT_EQ(shop.card(6).adsCountText->text, "0/5");
    shop.TapCard(3);
    ConfirmBuyCharacter& popup = shop.popup();
    EXPECT_TRUE(shop.shown(popup.rewardedAdButton)) << "offered although the diamonds do not suffice";
    EXPECT_TRUE(shop.shown(popup.notEnoughCurrencyText));
    EXPECT_EQ(popup.adsPlayedText->text, "1/3");
    EXPECT_FALSE(popup.rewardedAdButton->interactable) << "not before the connection is checked";
    // The button starts out disabled and becomes usable once the connection has been checked; a
    // little over two seconds is enough for that when online.
    shop.world.Seconds(2.1);
    ASSERT_TRUE(popup.rewardedAdButton->interactable);

    shop.Tap(*popup.rewardedAdButton);
    EXPECT_FALSE(shop.popupShown()) << "the popup closes at once";
    // Together with the frame spent in Tap this is still short of the quarter second, so no break
    // may be showing yet.
    shop.world.Seconds(0.2);
    EXPECT_FALSE(ostrelKit::Ads::IsShowing()) << "the advertisement waits a quarter second";
    shop.WatchAd();
    EXPECT_EQ(shop.record().Character_03_ADS_Complete, 2);
    EXPECT_EQ(shop.card(3).adsCountText->text, "2/3");
    EXPECT_EQ(shop.record().CharatersLockState[3], 0);
    // A reward that merely raises the counter writes no event; the report belongs to the unlock.
    EXPECT_TRUE(shop.CustomEvents().empty());

    shop.TapCard(3);
    // The reference taken at the first opening is still good, because the page shows the same
    // popup again with refreshed texts.
    EXPECT_EQ(popup.adsPlayedText->text, "2/3");
    // The popup has been reopened, so the test allows the connection check its time again before
    // tapping.
    shop.world.Seconds(2.1);
    shop.Tap(*popup.rewardedAdButton);
    shop.WatchAd();
    EXPECT_EQ(shop.record().Character_03_ADS_Complete, 3);
    EXPECT_EQ(shop.record().CharatersLockState[3], 1);
    EXPECT_EQ(shop.record().SelectedCharacter, 3);
    EXPECT_EQ(shop.card(3).shownLook(), 2);
    const std::vector<std::string> events = shop.CustomEvents();
    // Exactly one event for the two advertisements watched here. Its text counts characters from
    // one, so index 3 is reported as Character 4.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"Reward from ad : Character 4(PILOR)\""), std::string::npos) << events[0];
}

struct AdCase {
    int before;    // advertisements watched before this one
    bool unlocks;  // character 6 owned after it
};

class CharacterSixAds : public ::testing::TestWithParam<AdCase> {};

// Checks the threshold of character 6 without playing advertisements: the counter is preset and a
// single reward is delivered by hand.
TEST_P(CharacterSixAds, UnlocksOnceMoreThanFourAreWatched) {
    const AdCase c = GetParam();
    Shop shop([&](GlobalData& r) {
        r.CharatersLockState[0] = 1;
        r.Character_06_ADS_Complete = c.before;
    });
    shop.Open();
    shop.TapCard(6);
    EXPECT_EQ(shop.popup().adsPlayedText->text, std::to_string(c.before) + "/5");
    EXPECT_TRUE(shop.shown(shop.popup().rewardedAdButton));
    // The reward as the facade delivers it.
    ASSERT_TRUE(OstrelStudiosManager::SubscribedOnRewardDelegate.usable());
    // Calling the action directly skips the break and its waits, so the test needs no connection.
    // The fixture cleared the delegate, so this action was subscribed after the scene was set up.
    OstrelStudiosManager::SubscribedOnRewardDelegate.action();
    EXPECT_EQ(shop.record().Character_06_ADS_Complete, c.before + 1);
    EXPECT_EQ(shop.record().CharatersLockState[6], c.unlocks ? 1 : 0);
    EXPECT_EQ(shop.record().SelectedCharacter, c.unlocks ? 6 : 0);
    // The counter on the card is compared just while the character is still locked; once it is
    // unlocked the look and the power matter instead.
    if (!c.unlocks) {
        EXPECT_EQ(shop.card(6).adsCountText->text, std::to_string(c.before + 1) + "/5");
    }
    const auto events = shop.CustomEvents();
    ASSERT_EQ(events.size(), c.unlocks ? 1u : 0u);
    if (c.unlocks) {
        EXPECT_NE(events[0].find("\"Reward from ad : Character 7(TUVEN)\""), std::string::npos);
        EXPECT_EQ(shop.world.player().playerPowerType, Power::Slow_5);
    }
}

// From 3 the reward gives 4 and the character stays locked; from 4 it gives 5 and unlocks.
// Starting at 7 shows that any count from 5 up unlocks, not just an exact 5.
INSTANTIATE_TEST_SUITE_P(Counter, CharacterSixAds,
                         ::testing::Values(AdCase{0, false}, AdCase{3, false}, AdCase{4, true},
                                           AdCase{7, true}));

TEST(CharacterShop, TheAdvertisementButtonFollowsTheConnection) {
    Shop shop([](GlobalData& r) { r.CharatersLockState[0] = 1; });
    shop.Open();
    shop.TapCard(6);
    engine::ui::Button& ad = *shop.popup().rewardedAdButton;
    // Longer than the 2.1 seconds that suffice when online, so a button still disabled here is
    // held back by the connection and not by a pending check.
    shop.world.Seconds(3);
    EXPECT_FALSE(ad.interactable) << "offline";
    // The flag is changed under a running scene, and the open popup has to notice within two
    // frames, without being reopened.
    Reachability::online = true;
    shop.world.Frames(2);
    EXPECT_TRUE(ad.interactable);
    Reachability::online = false;
    shop.world.Frames(2);
    EXPECT_FALSE(ad.interactable);
    // A working tap closes the popup at once, so a popup that is still open proves that the tap
    // was ignored.
    shop.Tap(ad);
    EXPECT_TRUE(shop.popupShown()) << "an unusable button does nothing";
}

// Each way out of the confirmation hands the back key back to the page, whatever the page went through
// before.
struct CloseCase {
    const char* name;
    int character;
    int currency;
    // Runs with the popup open and must close it; the test grants one more frame before it expects
    // the popup to be hidden.
    std::function<void(Shop&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CharacterShopBackKey : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CharacterShopBackKey, AfterTheConfirmationClosesTheBackKeyClosesThePage) {
    const CloseCase c = GetParam();
    Shop shop([&](GlobalData& r) {
        r.CharatersLockState[0] = 1;
        r.CurrencyPoints = c.currency;
    });
    shop.Open();
    // Setting the page up twice must not upset the back key: one press still has to close the
    // popup or the page, whichever is on top.
    shop.page().InitCharacterPageInfo();  // refreshed again, as reopening the page does
    shop.TapCard(c.character);
    ASSERT_TRUE(shop.popupShown());
    c.close(shop);
    shop.world.Frames(1);
    EXPECT_FALSE(shop.popupShown());
    EXPECT_TRUE(shop.page().gameObject().activeSelf()) << "closing the popup leaves the page open";
    // A single press has to reach the page. If the popup's action were still subscribed, the press
    // would go to a popup that is already closed and the page would stay open.
    shop.world.BackKey();
    shop.world.Frames(2);
    EXPECT_FALSE(shop.page().gameObject().activeSelf()) << "the back key then closes the page";
    EXPECT_TRUE(StartScreen().gameObject().activeSelf());
    // With the page closed no action may remain, or a later press on the start screen would still
    // call into the shop.
    EXPECT_FALSE(shop.back().currentSubscribedAction.usable());
}

// Balance and character are chosen so that the needed button is there: 500 must cover the price of
// character 1 for confirm and decline, 0 brings up OK, and character 3 has an advertisement offer.
INSTANTIATE_TEST_SUITE_P(
    EveryButton, CharacterShopBackKey,
    ::testing::Values(CloseCase{"Buy", 1, 500, [](Shop& s) { s.Buy(); }},
                      CloseCase{"Cancel", 1, 500, [](Shop& s) { s.Tap(*s.popup().declineBuyButton); }},
                      CloseCase{"NotEnoughOk", 1, 0, [](Shop& s) { s.Tap(*s.popup().okButtonForNoMoney); }},
                      CloseCase{"Advertisement", 3, 0,
                                [](Shop& s) {
                                    // The fixture starts offline, which keeps the advertisement
                                    // button disabled, so this case goes online and waits for the
                                    // check before it taps.
                                    Reachability::online = true;
                                    s.world.Seconds(2.1);
                                    s.Tap(*s.popup().rewardedAdButton);
                                    Reachability::online = false;
                                }},
                      CloseCase{"BackKey", 1, 0,
                                [](Shop& s) {
                                    // The first press belongs to the popup and closes just that;
                                    // the test's own press afterwards is the one meant for the
                                    // page.
                                    s.world.BackKey();
                                    s.world.Frames(1);
                                }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CharacterShop, SelectingInGameplaySwapsModelPowerCompanionAndFootsteps) {
    Shop shop([](GlobalData& r) {
        // With every character owned, each tap selects directly and no popup comes between the
        // steps.
        for (auto& s : r.CharatersLockState) s = 1;
    });
    GameManager& manager = shop.world.manager();
    // Collects all visible models, so comparing with a list of one also proves that the previous
    // model was hidden.
    auto shownModels = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < manager.allCharacterObjects.size(); ++i)
            if (manager.allCharacterObjects[i]->activeSelf()) out.push_back(int(i));
        return out;
    };
    EXPECT_EQ(shownModels(), std::vector<int>{0});
    shop.Open();
    struct Step {
        int character;
        Power power;
        bool companion;
        int footsteps;
    };
    // The order makes each property change both ways: the companion appears with 8 and must go
    // again with 2, and the footsteps move from set 1 to 0 with 6 and back to 1 with 5.
    for (const Step s : {Step{8, Power::ExtraLife, true, 1}, Step{2, Power::None, false, 1},
                         Step{6, Power::Slow_5, false, 0}, Step{5, Power::Diamonds_10, false, 1}}) {
        SCOPED_TRACE(s.character);
        shop.TapCard(s.character);
        EXPECT_EQ(shownModels(), std::vector<int>{s.character});
        EXPECT_EQ(manager.currentCharacter(), s.character);
        EXPECT_EQ(shop.world.player().playerPowerType, s.power);
        EXPECT_EQ(manager.characterFollower->gameObject().activeSelf(), s.companion);
        EXPECT_EQ(shop.footstepSet(), s.footsteps);
        // Each card's badge names the power the character runs with.
        const std::string_view badge = kCharacterCatalogue[size_t(s.character)].powerKey;
        // Compares two yes-or-no answers: the badge says none exactly when the running power is
        // None. It does not check which power the badge names.
        EXPECT_EQ(badge == "characters.power.none", s.power == Power::None);
    }
}

TEST(CharacterShop, ABoughtCharacterRunsTheNextLevelWithItsPower) {
    const int price = kCharacterCatalogue[5].price;
    Shop shop([&](GlobalData& r) {
        r.CharatersLockState[0] = 1;
        // Exactly the price, so the purchase leaves 0 and whatever appears later was earned in the
        // run.
        r.CurrencyPoints = price;
    });
    shop.Open();
    shop.TapCard(5);
    shop.Buy();
    ASSERT_EQ(shop.record().SelectedCharacter, 5);
    shop.Tap(*shop.world.manager().charactersPageBackButton);
    EXPECT_FALSE(shop.page().gameObject().activeSelf());
    // The run: the road holds no jewels, so the finish pays the character's bonus alone.
    shop.world.Tap(StartScreen().tapToPlayButton->gameObject());
    // The flag drops when the player starts to run. Checking the balance at that moment shows that
    // the bonus is not paid at the start.
    ASSERT_TRUE(shop.world.RunUntil([&] { return !shop.world.player().NoPlayerFunctionality; }, 5));
    EXPECT_EQ(shop.record().CurrencyPoints, 0);
    ASSERT_TRUE(shop.world.RunUntil([&] { return shop.record().CurrencyPoints > 0; }, 10));
    EXPECT_EQ(shop.record().CurrencyPoints, 10) << "a level without jewels pays the power's ten";
}

// The whole way: diamonds earned on the first level, the second level lost at its turn, the shop opened
// from the failed screen, a purchase, and the retry run with the new character's power.
TEST(CharacterShop, DiamondsEarnedInPlayBuyTheCharacterTheRetryRunsWith) {
    // Three jewels on a road without turns: the level is finished without steering, and the
    // balance rises by three.
    RoadBuilder straight(2.3f);
    straight.Straight(2).ExtraJewel({0, 0, 0}).Straight(2).ExtraJewel({0, 0, 0}).Straight(2);
    straight.ExtraJewel({0, 0, 0}).Straight(3);
    RoadBuilder turning(2.3f);
    // The turning road fills the chapter and the straight one replaces its first level, so play
    // runs from an easy level into one that needs a tap.
    ChapterCatalogue chapter = ChapterOf(turning.Straight(4).Side(+1, 3).Straight(3).Finish());
    chapter.levels[0] = straight.Finish();
    const int price = kCharacterCatalogue[3].price;

    Reachability net(false);
    // The loader ignores the path it is asked for and hands out this chapter, so the levels do not
    // depend on catalogue assets.
    ScreensWorld world([chapter](const std::string&, std::string*) { return std::optional(chapter); });
    world.engine()
        .CreateObject("AndroidBackButtonSubscriptionHolder")
        .AddComponent<AndroidBackButtonSubscriptionHolder>();
    world.store().CurrentGlobalData.CharatersLockState[0] = 1;
    // Three short of the price: the three jewels bring the balance to exactly the price, and one
    // missed jewel would leave the confirm button hidden.
    world.store().CurrentGlobalData.CurrencyPoints = price - 3;
    world.Load(1, 1, 1);
    // This is the single tap of the run. Nobody steers afterwards, so the first level completes by
    // itself and the second is lost where the road turns.
    world.Tap(StartScreen().tapToPlayButton->gameObject());

    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    ASSERT_TRUE(world.RunUntil([&] { return failed.gameObject().activeSelf(); }, 30)) << "lost at the turn";
    // Levels count from zero here, so index 1 is the second level, which opens when the first is
    // finished.
    ASSERT_EQ(world.store().ReturnLevelLockState(1), 1) << "the first level was finished";
    ASSERT_EQ(world.store().CurrentGlobalData.CurrencyPoints, price) << "three jewels earned";

    world.Frames(70);  // the fall and the red flash play before the screen takes taps
    world.Tap(*failed.characterButton);
    world.Frames(2);
    CharacterSelectionPageScript& page = *world.manager().characterSelectionPageScript;
    ASSERT_TRUE(page.gameObject().activeSelf());
    world.Tap(*page.button(3)->CharacterSelectButton);
    world.Frames(1);
    ConfirmBuyCharacter& popup = *page.ConfirmBuyCharacterPopup;
    ASSERT_TRUE(popup.confirmBuyButton->gameObject().activeSelf()) << "exactly enough";
    world.Tap(*popup.confirmBuyButton);
    // The purchase's moment plays on real time while the level stands still.
    ASSERT_TRUE(world.RunUntil([&] { return !popup.gameObject().activeSelf(); }, 3));
    EXPECT_EQ(world.store().CurrentGlobalData.CurrencyPoints, 0);
    EXPECT_EQ(page.button(3)->shownLook(), 2) << "seen owned and running in the shop";
    world.Tap(*world.manager().charactersPageBackButton);
    world.Frames(2);
    EXPECT_FALSE(page.gameObject().activeSelf());

    world.Tap(*failed.retryButton);
    // The retry starts a new run, and the power, the model and the selection are read once the
    // player is moving, so they show what the run really uses.
    ASSERT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 6));
    EXPECT_EQ(world.store().CurrentGlobalData.SelectedCharacter, 3);
    EXPECT_EQ(world.player().playerPowerType, Power::Diamonds_1);
    EXPECT_TRUE(world.manager().allCharacterObjects[3]->activeSelf());
    EXPECT_FALSE(world.manager().allCharacterObjects[0]->activeSelf());
}

}  // namespace
}  // namespace tapway::scenario
