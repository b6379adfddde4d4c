// A new player's first run with keys only, and again with a game controller: the legal terms, the free
// runner, the menu, the level select, a level with its tutorial, the shop and a purchase, the options.
// Every key goes through SDL's own event types and the game's translation of them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/SdlInput.h"
#include "engine/ui/FocusNavigator.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/ConfirmBuyCharacter.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/characters/PurchaseMoment.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

enum class Device { Keyboard, Controller };
// The values index both tables in Event, so their order must match there. On the keyboard Press is
// Return and Tap is Space; on the controller both are the A button.
enum class Pad { Up, Down, Left, Right, Press, Back, Tab, Tap };

// A player who has only keys: it owns the menu world, looks at the focus navigator to decide where
// to steer, and sends SDL events that the world's input picks up in the next frame. Callers pass
// the control they want, not the keys that lead to it.
class KeysOnlyPlayer {
  public:
    // The record is reset before the menu loads, so the menu opens as it does for a new player;
    // the 5000 points are there for the purchase later on. The input source captures this object's
    // address, so the object must stay where it was built.
    explicit KeysOnlyPlayer(Device device) : device_(device) {
        GlobalData& r = world.store().CurrentGlobalData;
        r.LegalTermsAccepted = 0;
        r.PlayedTutorial = 0;
        r.CharatersLockState.fill(0);
        r.CurrencyPoints = 5000;
        world.input().AddSource([this](engine::InputService& in) {
            // Runs when the world's input is gathered and passes the waiting events on in order.
            // Clearing the list afterwards keeps a key from being delivered again in the next
            // frame.
            for (const SDL_Event& e : pending_) sdl_.Handle(e, &in, world.engine());
            pending_.clear();
        });
        world.LoadMenu();
        world.Seconds(0.5);
    }

    engine::ui::FocusNavigator& focus() { return *engine::ui::FocusNavigator::Get(); }

    // One press and release of a key or button, each in a frame of its own.
    void Key(Pad pad) {
        pending_.push_back(Event(pad, true));
        world.Frames(1);
        pending_.push_back(Event(pad, false));
        world.Frames(1);
    }

    // Moves the focus onto `control` with the arrows (the D-pad), as a player steers towards it.
    testing::AssertionResult Reach(engine::Object& control, const char* what) {
        // The targets are read afresh for each step, because a key may change what can take the
        // focus. The two pointers lead into that step's list and must not outlive it.
        for (int step = 0; step < 40; ++step) {
            const auto targets = focus().Targets();
            const engine::ui::FocusNavigator::Target* to = nullptr;
            const engine::ui::FocusNavigator::Target* at = nullptr;
            for (const auto& t : targets) {
                if (t.object == &control) to = &t;
                if (t.object == focus().focused()) at = &t;
            }
            // Fails at once rather than searching, so a caller can also use this to show that a
            // control is not ready to be chosen.
            if (!to) return testing::AssertionFailure() << what << " cannot take the focus";
            // Having the focus is not enough; the ring must be visible too.
            if (focus().ringShown() && at == to) return testing::AssertionSuccess();
            if (!focus().ringShown() || !at) {
                Key(Pad::Down);  // shows the ring
                continue;
            }
            // Steers along the longer axis first, with screen y growing downwards. For d = (120,
            // -300) the key is Up, and if the focus stays put, Right is tried next. When both
            // distances are equal, the horizontal key goes first.
            const engine::Vec2 d = to->screen.center() - at->screen.center();
            const bool vertical = std::abs(d.y) > std::abs(d.x);
            engine::Object* before = focus().focused();
            Key(vertical ? (d.y > 0 ? Pad::Down : Pad::Up) : (d.x > 0 ? Pad::Right : Pad::Left));
            if (focus().focused() != before) continue;
            // Nothing that way: try the other axis.
            if (!vertical && d.y != 0)
                Key(d.y > 0 ? Pad::Down : Pad::Up);
            else if (vertical && d.x != 0)
                Key(d.x > 0 ? Pad::Right : Pad::Left);
            // Neither axis moved the focus, so further steps would only repeat the same two keys;
            // the failure names where the player got stuck.
            if (focus().focused() == before)
                return testing::AssertionFailure()
                       << "the arrows do not lead to " << what << " from " << before->name();
        }
        return testing::AssertionFailure() << what << " not reached in 40 presses";
    }
    // Success means that the control was reached and the key pressed, not that the press did
    // anything; callers check the effect themselves. A failed Reach is passed on with its message,
    // and no key is pressed then.
    testing::AssertionResult Choose(engine::ui::Button& button, const char* what) {
        testing::AssertionResult reached = Reach(button.gameObject(), what);
        if (!reached) return reached;
        Key(Pad::Press);
        world.Frames(2);
        return testing::AssertionSuccess();
    }

    MenuWorld world;

  private:
    SDL_Event Event(Pad pad, bool down) const {
        SDL_Event e{};
        if (device_ == Device::Keyboard) {
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            static constexpr SDL_Keycode keys[] = {SDLK_UP,     SDLK_DOWN,   SDLK_LEFT, SDLK_RIGHT,
                                                   SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB,  SDLK_SPACE};
            e.key.keysym.sym = keys[int(pad)];
        } else {
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            static constexpr SDL_GameControllerButton buttons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
                SDL_CONTROLLER_BUTTON_INVALID,   SDL_CONTROLLER_BUTTON_A};
            // SDL's invalid button is -1, which becomes 255 here and matches no real button, so
            // Tab does nothing on a controller.
            e.cbutton.button = Uint8(buttons[int(pad)]);
        }
        return e;
    }

    Device device_;
    engine::SdlInput sdl_;
    // Filled by Key and emptied by the input source during the frame that follows.
    std::vector<SDL_Event> pending_;
};

// One continuous run, in which every stage starts from the screen the one before has left, so the
// order cannot be changed. A failed ASSERT ends the run, while a failed EXPECT lets it go on.
void PlayTheFirstRun(Device device) {
    KeysOnlyPlayer p(device);
    MenuWorld& w = p.world;
    // A reference into the store, not a copy, so later reads see what the game has written in the
    // meantime.
    const GlobalData& record = w.store().CurrentGlobalData;

    // The legal terms, then the free runner and its START.
    auto* terms = w.menu().legalTermsCanvasObject->GetComponent<LegalTermsPanelScript>();
    ASSERT_TRUE(terms->gameObject().activeInHierarchy());
    ASSERT_TRUE(p.Choose(*terms->acceptLegalTermsButton, "ACCEPT"));
    EXPECT_EQ(record.LegalTermsAccepted, 1);
    auto* first = w.menu().firstCharacterSelectPopup->GetComponent<FirstCharacterPopup>();
    ASSERT_TRUE(first->gameObject().activeInHierarchy());
    EXPECT_FALSE(p.focus().Targets().empty());
    // With no runner chosen, START must be missing from the focus targets, which makes Reach fail
    // straight away.
    EXPECT_FALSE(p.Reach(first->confirmCharacterButton->gameObject(), "START")) << "START waits for a runner";
    ASSERT_TRUE(p.Choose(*first->allCharacterButtons[1], "the second runner"));
    ASSERT_TRUE(p.Choose(*first->confirmCharacterButton, "START"));
    w.Seconds(0.5);
    EXPECT_FALSE(first->gameObject().activeInHierarchy());
    EXPECT_EQ(record.CharatersLockState[1], 1) << "the runner chosen by keys is owned";

    // The world 1 screen, its level select and the first level.
    auto* pager = w.menu().mainMenuScrollSnap.get();
    // Turns one page per round towards page 1, from either side, with at most four tries. The wait
    // lets the page settle before its number is read again.
    for (int i = 0; i < 4 && pager->CurrentPage() != 1; ++i) {
        auto* to = pager->CurrentPage() < 1 ? pager->nextButton.get() : pager->prevButton.get();
        ASSERT_TRUE(p.Choose(*to->GetComponent<engine::ui::Button>(), "the pager's arrow"));
        w.Seconds(0.6);
    }
    ASSERT_EQ(pager->CurrentPage(), 1);
    ASSERT_TRUE(p.Choose(*w.menu().allWorldButtons[0], "WORLD 1"));
    w.Seconds(0.6);
    ASSERT_EQ(w.shownPage(), 1);
    ASSERT_TRUE(p.Choose(*w.levels().allLevelButtons[0]->buttonImage, "level 1"));
    w.Seconds(0.3);  // the press animation
    ASSERT_TRUE(w.WaitForLoad());
    ASSERT_EQ(w.engine().scenes().ActiveSceneName(), "Gameplay");
    w.Seconds(0.6);

    // The tutorial's chat boxes and tap prompts, answered with the tap key until the level is done.
    const bool done = w.RunUntil(
        [&] {
            // Checked before the prompts, so no further tap is sent once the level is done.
            if (w.store().ReturnLevelLockState(1) == 1) return true;
            TutorialManager* tutorial = TutorialManager::Instance();
            // Taps are sent only while a chat box is counting or the tap prompt is visible. A tap
            // at another time could make the character turn in the wrong place.
            const bool prompt =
                tutorial && tutorial->tutorialTapCanvas && tutorial->tutorialTapCanvas->activeInHierarchy();
            if (tutorial && tutorial->gameObject().activeInHierarchy() &&
                (tutorial->allowCountingChats || prompt)) {
                // This condition runs the world itself: the wait and the key add frames of their
                // own to those RunUntil plays.
                w.Seconds(0.3);  // reading the box
                p.Key(Pad::Tap);
            }
            return false;
        },
        90);
    ASSERT_TRUE(done) << "the first level was not finished with the tap key";
    EXPECT_EQ(record.PlayedTutorial, 1);
    w.Seconds(0.5);
    EXPECT_TRUE(p.focus().Targets().empty())
        << "while the next level runs with its gains shown, Space is the tap";

    // The next level is left to run off the road; its failed screen opens the shop.
    LevelFailedPopupScript& failed = *w.manager().levelFailedPopupScript;
    ASSERT_TRUE(w.RunUntil([&] { return failed.gameObject().activeSelf(); }, 30));
    const LostRunCue* cue = failed.GetComponent<LostRunCue>();
    // The cue is optional. Where there is one, its screen must have faded in fully before the
    // buttons are used; without one the wait ends at once.
    ASSERT_TRUE(w.RunUntil([&] { return !cue || cue->screenAlpha() >= 1; }, 3));
    ASSERT_TRUE(p.Choose(*failed.characterButton, "CHARACTERS"));
    CharacterSelectionPageScript& shop = *w.manager().characterSelectionPageScript;
    ASSERT_TRUE(shop.gameObject().activeInHierarchy());
    // Copied as a number, since the record itself changes with the purchase.
    const int diamonds = record.CurrencyPoints;
    ASSERT_TRUE(p.Choose(*shop.button(4)->CharacterSelectButton, "a locked runner"));
    ConfirmBuyCharacter& confirm = *shop.ConfirmBuyCharacterPopup;
    ASSERT_TRUE(confirm.gameObject().activeInHierarchy());
    ASSERT_TRUE(p.Choose(*confirm.confirmBuyButton, "BUY"));
    // Waits out the purchase's animation and a little more, because the popup is expected to be
    // closed only after it.
    w.Seconds(PurchaseMoment::kDuration + 0.2);
    EXPECT_EQ(record.CharatersLockState[4], 1) << "bought with keys";
    EXPECT_LT(record.CurrencyPoints, diamonds);
    EXPECT_FALSE(confirm.gameObject().activeInHierarchy());
    p.Key(Pad::Back);
    w.Frames(2);
    EXPECT_FALSE(shop.gameObject().activeInHierarchy()) << "back closes the shop";

    // Back to the menu and its options: the sound off and on again, then back.
    ASSERT_TRUE(p.Choose(*failed.menuButton, "MENU"));
    ASSERT_TRUE(w.WaitForLoad());
    ASSERT_EQ(w.engine().scenes().ActiveSceneName(), kMainMenuSceneName);
    w.Seconds(0.6);
    ASSERT_TRUE(p.Choose(*w.menu().optionsButton, "OPTIONS"));
    w.Seconds(0.5);
    ASSERT_EQ(w.shownPage(), 2);
    ASSERT_TRUE(p.Choose(*w.menu().optionsSoundOffButton, "sound OFF"));
    EXPECT_EQ(record.SoundValue, 0);
    ASSERT_TRUE(p.Choose(*w.menu().optionsSoundOnButton, "sound ON"));
    EXPECT_EQ(record.SoundValue, 1);
    p.Key(Pad::Back);
    w.Seconds(0.5);
    EXPECT_EQ(w.shownPage(), 0) << "back closes the options";
}

TEST(KeysOnly, TheFirstRunIsPlayedWithTheKeyboardAlone) { PlayTheFirstRun(Device::Keyboard); }

TEST(KeysOnly, TheFirstRunIsPlayedWithAGameControllerAlone) { PlayTheFirstRun(Device::Controller); }

TEST(KeysOnly, SpaceIsTheTapWhileALevelRuns) {
    KeysOnlyPlayer p(Device::Keyboard);
    MenuWorld& w = p.world;
    // The constructor has cleared both values. They are set again before the level loads, so that
    // neither the terms nor the tutorial stands between the player and the run.
    w.store().CurrentGlobalData.PlayedTutorial = 1;
    w.store().CurrentGlobalData.LegalTermsAccepted = 1;
    w.Load(1, 1, 1);
    w.Seconds(0.5);
    p.Key(Pad::Tap);  // TAP TO PLAY has the focus first
    // Control is still withheld before the start, so this flag turning false shows that the key
    // has begun the run.
    ASSERT_TRUE(w.RunUntil([&] { return !w.player().NoPlayerFunctionality; }, 5));
    EXPECT_TRUE(w.manager().pauseButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(p.focus().Targets().empty()) << "the pause button is the pause key's, not Space's";
    w.WaitForControl();
    ASSERT_EQ(w.player().CurrentDirection, ArrowDir::Forward);
    // Read once the player has control, so the tap that started the run is not counted. The key's
    // press and release together must then add exactly one.
    const long long presses = w.manager().playerControlButton->presses();
    p.Key(Pad::Tap);
    EXPECT_EQ(w.manager().playerControlButton->presses(), presses + 1);
    EXPECT_EQ(w.player().CurrentDirection, ArrowDir::Right) << "Space made the next move";
}

}  // namespace
}  // namespace tapway::scenario
