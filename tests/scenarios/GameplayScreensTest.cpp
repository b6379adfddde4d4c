// The gameplay scene played through its screens, as a player's taps land on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/LevelLoader.h"
#include "game/characters/CharacterObjectButtonScript.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/core/BuildSettings.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay/LevelHolderScript.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/ScreenMath.h"
#include "game/gameplay_ui/StartGameCountdown.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/menu/ArtefactsPageScript.h"
#include "game/menu/MainMenuManager.h"
#include "game/scenes/Autoplayer.h"
#include "game/services/OstrelStudiosManager.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

// Four pieces bring the cursor to z = 5, and the six extra jewels lie from z = 5.4 to 6.65, all on
// the straight before the first turn. A runner can therefore gather them without a single tap. The
// two turns of the side run add one jewel each, which makes eight in the layout.
LevelLayout JewelLevel() {
    RoadBuilder b(2.3f);
    b.Straight(4);
    for (int i = 0; i < 6; ++i) b.ExtraJewel({0, 0, 0.4f + 0.25f * float(i)});
    return b.Straight(4).Side(+1, 3).Straight(3).Finish();
}

// The lookup has to find the screen while it is inactive too, since tests ask for it after the tap
// to play has hidden it. The result is dereferenced at once, so a gameplay scene must be loaded
// first.
StartGameplayScreen& StartScreen() {
    return *engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
}
engine::Object& TapArea() { return StartScreen().tapToPlayButton->gameObject(); }

// Taps to play and waits until the countdown has let the character go.
void TapToPlay(ScreensWorld& world) {
    // ASSERT_TRUE returns from the function it stands in, so a helper using it must return void,
    // and a failure here ends the helper but not the calling test.
    world.Tap(TapArea());
    ASSERT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 5));
}

// Drops the runner off the road and waits until the failed screen, after the lost run's cue, answers taps.
void Lose(ScreensWorld& world) {
    // The drop is relative to the current position, so it works anywhere along the road. The game
    // itself then has to notice the fall and open the failed screen.
    world.player().transform().SetPosition(world.player().transform().position() + engine::Vec3(0, -2, 0));
    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    ASSERT_TRUE(world.RunUntil([&] { return failed.gameObject().activeSelf(); }, 3));
    // The cue is optional: without one the screen counts as ready as soon as it is active. Both
    // waits count frames, not game time, so they end even when the lost run has stopped the clock.
    const LostRunCue* cue = failed.GetComponent<LostRunCue>();
    ASSERT_TRUE(world.RunUntil([&] { return !cue || cue->screenAlpha() >= 1; }, 3));
}

// "TAP TO PLAY" and the countdown's digit never show in the same frame: not at the first start, not on a
// retry from the failed screen, not on a second retry.
TEST(GameplayScreens, TapToPlayNeverShowsWithTheCountdown) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    engine::ui::Text& label = *StartScreen().tapToPlayText;
    engine::ui::Text& digit = *world.manager().startGameCountdownScript->countDownText;
    // Being active is not enough to count as visible: the text must also have some alpha, some
    // characters and some size. A digit that is still growing from nothing is therefore not
    // counted in its first moments.
    auto shown = [](const engine::ui::Text& t) {
        return t.isActiveAndEnabled() && t.color.a > 0.01f && !t.text.empty() &&
               t.transform().localScale().x > 0.01f;
    };
    int together = 0, digits = 0;
    auto watch = [&](double seconds) {
        // Looks after every single frame, so an overlap of one frame is caught. The 2.5 seconds
        // are 150 frames, well past a countdown of about 1.4 seconds.
        for (int i = 0; i < int(seconds * 60); ++i) {
            world.Frames(1);
            if (shown(digit)) ++digits;
            if (shown(digit) && shown(label)) ++together;
        }
    };
    world.Frames(20);
    // The label's alpha pulses and may be near zero on this very frame, so an active label is
    // accepted even if it can't be seen right now.
    EXPECT_TRUE(shown(label) || label.isActiveAndEnabled()) << "the start screen waits";
    world.Tap(TapArea());
    watch(2.5);
    for (int retry = 0; retry < 2; ++retry) {
        Lose(world);
        world.Tap(*world.manager().levelFailedPopupScript->retryButton);
        watch(2.5);
    }
    // Guards the check below against passing on nothing: if no digit ever appeared, the overlap
    // count would be zero too. It asks for more than 90 visible frames, 30 for each of the first
    // start and the two retries.
    EXPECT_GT(digits, 3 * 30) << "three countdowns were seen";
    EXPECT_EQ(together, 0) << "frames with \"TAP TO PLAY\" and a countdown digit at once";
}

TEST(GameplayScreens, TapToPlayLabelPulsesOnGameTimeAndStandsStillWhilePaused) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    engine::ui::Text& label = *StartScreen().tapToPlayText;
    auto scale = [&] { return label.transform().localScale().x; };
    world.Frames(14);
    // Both expected values come from the same clock reading. Alpha runs at 2t over a length of 1
    // and scale at 0.2t over a length of 0.1, so they share one phase: at t = 0.25 both are half a
    // length in, at 0.5 of 1 and 0.05 of 0.1.
    const float t = float(engine::Time::time());
    EXPECT_NEAR(label.color.a, screen_math::PingPong(2 * t, 1), 1e-4f);
    EXPECT_NEAR(scale(), 1 + screen_math::PingPong(0.2f * t, 0.1f), 1e-4f);
    const float alpha = label.color.a, size = scale();
    // The time scale is shared engine state, so it goes back to 1 before the last part, which
    // needs the clock to run. Frames still pass at scale 0, and exact equality shows that none of
    // them moved the label.
    engine::Time::SetTimeScale(0);
    world.Frames(20);
    EXPECT_EQ(label.color.a, alpha) << "game time stands still";
    EXPECT_EQ(scale(), size);
    engine::Time::SetTimeScale(1);
    world.Frames(10);
    EXPECT_NE(label.color.a, alpha);
    EXPECT_NE(scale(), size);
}

TEST(GameplayScreens, CountdownGrowsEachDigitAndReleasesTheCharacterAfterOne) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    StartGameCountdown& countdown = *world.manager().startGameCountdownScript;
    EXPECT_FALSE(countdown.gameObject().activeSelf());
    world.Tap(TapArea());
    world.Frames(1);
    EXPECT_FALSE(StartScreen().gameObject().activeSelf()) << "the start screen is gone after the tap";
    ASSERT_TRUE(countdown.gameObject().activeSelf());
    std::vector<std::string> digits;
    const engine::Vec3 start = world.position();
    int frames = 0;
    // The frame limit keeps a countdown that never ends from hanging the test; five seconds is far
    // more than it needs.
    while (countdown.gameObject().activeSelf() && frames < 300) {
        const std::string shown = countdown.shownText();
        // A text is recorded only when it changes, so each digit appears once however many frames
        // it stays. An empty text is recorded as well, and a blank between two digits would break
        // the comparison with 3, 2, 1.
        if (digits.empty() || digits.back() != shown) {
            if (!shown.empty()) {
                EXPECT_LT(countdown.digitScale(), 0.2f) << "digit " << shown << " starts from nothing";
            }
            digits.push_back(shown);
        }
        // Checked before each step, so the frame that ends the countdown leaves the loop unchecked
        // and may already release the character.
        EXPECT_TRUE(world.player().NoPlayerFunctionality);
        EXPECT_EQ(world.position(), start) << "the character waits for the end of the countdown";
        world.Frames(1);
        ++frames;
    }
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
    // With 60 frames to the second, this accepts 75 to 93 frames, from 1.25 to 1.55 seconds.
    EXPECT_NEAR(frames / 60.0, 1.4, 0.15);
    EXPECT_FALSE(world.player().NoPlayerFunctionality);
    world.Seconds(0.5);
    EXPECT_GT(world.position().z, start.z + 0.5f);
}

TEST(GameplayScreens, PauseStopsTheSceneHidesTheTapAreaAndResumeRestoresIt) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    // Resume has to bring back the scale the scene ran at, so it is read from the running scene
    // and not assumed to be 1.
    const float sceneScale = engine::Time::timeScale();
    TapToPlay(world);
    world.Seconds(2.6);  // the tap control is in
    GameManager& manager = world.manager();
    TapControlArea& area = *manager.playerControlButton;
    // One trigger means the tap control is installed. Without it, the later check that the pause
    // tap made no move would prove nothing.
    ASSERT_EQ(area.triggers.size(), 1u);
    // An accepted move changes the waypoint list, so its size tells whether the tap on the pause
    // button also reached the runner.
    const size_t waypoints = world.player().waypointData.size();
    ASSERT_TRUE(manager.pauseButton->gameObject().activeSelf());
    world.Tap(*manager.pauseButton);
    world.Frames(2);
    EXPECT_EQ(world.player().waypointData.size(), waypoints) << "a tap on the pause button is not a move";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(manager.gamePausedObj->activeSelf());
    EXPECT_FALSE(area.gameObject().activeSelf());
    EXPECT_TRUE(manager.levelProgressStatsScript->highlighted());
    const engine::Vec3 at = world.position();
    world.Seconds(1);
    EXPECT_EQ(world.position(), at);

    world.Tap(*manager.resumeButton);
    world.Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), sceneScale);
    EXPECT_FALSE(manager.gamePausedObj->activeSelf());
    EXPECT_TRUE(area.gameObject().activeSelf());
    EXPECT_FALSE(manager.levelProgressStatsScript->highlighted());
    world.Seconds(0.3);
    EXPECT_NE(world.position(), at);
    // Read just before the tap, so that the difference counts this tap alone. The tap goes to a
    // point on the screen and not to a chosen object, so it arrives only if the area is active
    // again and nothing covers it.
    const long long presses = area.presses();
    world.TapScreen({540, 1500});
    world.Frames(1);
    EXPECT_EQ(area.presses(), presses + 1);
    // The first waypoint on this road is the right turn, so one accepted tap gives Right.
    EXPECT_EQ(world.player().CurrentDirection, ArrowDir::Right) << "taps reach the character again";
}

TEST(GameplayScreens, PauseKeyPausesAndResumesOnePressAtATime) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    TapToPlay(world);
    world.Seconds(1);
    GameManager& manager = world.manager();
    // Press and release are queued together and two frames follow. If the same press were handled
    // on both frames, the second would undo the first and the checks after it would see the
    // opposite state.
    auto pressPause = [&] {
        world.input().Queue({engine::InputEvent::Type::KeyDown, {}, 0, engine::Key::Pause});
        world.input().Queue({engine::InputEvent::Type::KeyUp, {}, 0, engine::Key::Pause});
        world.Frames(2);
    };
    pressPause();
    EXPECT_TRUE(manager.gamePausedObj->activeSelf()) << "the press that paused does not also resume";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    world.Seconds(0.5);
    pressPause();
    EXPECT_FALSE(manager.gamePausedObj->activeSelf());
    EXPECT_GT(engine::Time::timeScale(), 0.0f);
    // Before the tap to play the pause button is hidden: the key does nothing.
    ScreensWorld fresh(JewelLevel());
    fresh.Load(1, 1, 1);
    fresh.input().Queue({engine::InputEvent::Type::KeyDown, {}, 0, engine::Key::Pause});
    fresh.Frames(2);
    EXPECT_FALSE(fresh.manager().gamePausedObj->activeSelf());
}

TEST(GameplayScreens, ControlsThatOutliveTheLevelFlowDoNothing) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    GameManager& manager = world.manager();
    // The buttons are taken from the manager while it still exists, because after its destruction
    // there is no instance left to ask for them. The references also show later whether the
    // buttons themselves survived.
    const engine::Ref<engine::ui::Button> pause = manager.pauseButton,
                                          soundOff = manager.lvlFailedSoundOffButton,
                                          back = manager.artefactsPageBackButton;
    const float scale = engine::Time::timeScale();
    const int sound = world.store().CurrentGlobalData.SoundValue;
    world.engine().Destroy(manager.gameObject());
    // A frame passes so that the destruction has taken effect before the instance is read.
    world.Frames(1);
    ASSERT_EQ(GameManager::Instance(), nullptr);
    ASSERT_TRUE(pause && soundOff && back) << "the screens stay";
    // The handlers are invoked directly, since some of these buttons sit on screens that are
    // hidden now and could not be tapped. A handler that still used the destroyed manager would
    // show here.
    pause->onClick.Invoke();
    soundOff->onClick.Invoke();
    back->onClick.Invoke();
    world.Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), scale);
    EXPECT_EQ(world.store().CurrentGlobalData.SoundValue, sound);
}

TEST(GameplayScreens, DelayedButtonActionRunsOnRealTimeWhilePaused) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    std::vector<GameSound> sounds;
    // The sink keeps a reference to the local list and is installed outside this test's objects,
    // so it must be removed before the list goes out of scope.
    gameplay_audio::SetSoundSink([&](GameSound s) { sounds.push_back(s); });
    world.manager().OnGamePaused(true);
    int runs = 0;
    // Drops whatever pausing itself played, so that only the clicks of the two delayed actions are
    // compared.
    sounds.clear();
    world.manager().ButtonActionWithDelay([&] { ++runs; }, 0.25f);
    world.manager().ButtonActionWithDelay([&] { ++runs; }, 0.25f);
    EXPECT_EQ(sounds, (std::vector<GameSound>{GameSound::ClickSound, GameSound::ClickSound}))
        << "the click at once";
    // Twelve frames are 0.2 seconds, short of the 0.25 delay; six more make 0.3 and pass it. The
    // game is paused throughout, so a delay counted on game time would never run out.
    world.Seconds(0.2);
    EXPECT_EQ(runs, 0);
    world.Seconds(0.1);
    EXPECT_EQ(runs, 2) << "two presses, two independent actions";
    gameplay_audio::SetSoundSink(nullptr);
}

TEST(GameplayScreens, SlowMotionDisablesEveryOfferUntilTheRunEnds) {
    // Made before the world, so that it is in place while the scene is built, and destroyed after
    // it.
    Reachability net(true);
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    GameManager& manager = world.manager();
    // The helper below loops over these lists, and an empty one would pass without checking
    // anything.
    ASSERT_EQ(manager.slowPlayerButtons.size(), 2u);
    world.Seconds(1.1);
    EXPECT_TRUE(StartScreen().slowMoButton->gameObject().activeSelf()) << "online: offered after a second";
    // A button and its ad label must change together: the offer is usable with its label shown, or
    // disabled with the label hidden.
    auto usable = [&](bool expected) {
        for (auto& b : manager.slowPlayerButtons) EXPECT_EQ(b->interactable, expected);
        for (auto& label : manager.slowPlayerAdTexts) EXPECT_EQ(label->activeSelf(), expected);
    };
    usable(true);
    // The reward arrives through the facade's slot, as the sponsored break would deliver it.
    world.Tap(*StartScreen().slowMoButton);
    world.Frames(2);
    // The tap should have filled the slot; calling an empty one would end the test with no useful
    // message.
    ASSERT_TRUE(OstrelStudiosManager::SubscribedOnRewardDelegate.usable());
    OstrelStudiosManager::SubscribedOnRewardDelegate.action();
    EXPECT_TRUE(world.player().HasSlowMo);
    usable(false);
    TapToPlay(world);
    Lose(world);
    usable(true);
    // The slot is static and outlives this world, so it is emptied to keep the action from
    // reaching a later test.
    OstrelStudiosManager::SubscribedOnRewardDelegate = {};
}

TEST(GameplayScreens, SoundButtonsShowTheCurrentStateInTheirColours) {
    ScreensWorld world(JewelLevel());
    // Set before loading, so the buttons must pick up the stored state when the scene is built,
    // without a press.
    world.store().CurrentGlobalData.SoundValue = 0;
    world.Load(1, 1, 1);
    GameManager& manager = world.manager();
    auto colourOf = [](engine::ui::Button& b) {
        return b.gameObject().GetComponent<engine::ui::Text>()->color;
    };
    // The enabled colour marks the button that matches the current state, not the sound being on:
    // with sound off it is the off button that wears it, and the on button has the disabled one.
    EXPECT_EQ(colourOf(*manager.lvlFailedSoundOffButton), manager.audioOnTextEnabledColor);
    EXPECT_EQ(colourOf(*manager.lvlFailedSoundOnButton), manager.lvlFailedTextDisabledColor);
    // The buttons belong to the failed screen, so a run has to be lost before they can be tapped.
    TapToPlay(world);
    Lose(world);
    world.Tap(*manager.lvlFailedSoundOnButton);
    world.Frames(2);
    EXPECT_EQ(world.store().CurrentGlobalData.SoundValue, 1);
    EXPECT_EQ(colourOf(*manager.lvlFailedSoundOnButton), manager.audioOnTextEnabledColor);
    EXPECT_EQ(colourOf(*manager.lvlFailedSoundOffButton), manager.lvlFailedTextDisabledColor);
    world.Tap(*manager.lvlFailedSoundOffButton);
    world.Frames(2);
    EXPECT_EQ(world.store().CurrentGlobalData.SoundValue, 0);
    EXPECT_EQ(colourOf(*manager.lvlFailedSoundOffButton), manager.audioOnTextEnabledColor);
}

TEST(GameplayScreens, RetryFromTheFailedScreenRestoresEveryJewelAndZeroesTheCounters) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1);
    GameManager& manager = world.manager();
    LevelHolderScript& level = *manager.currentLevel();
    // Gathered jewels are switched off and stay among the holder's children, so the active ones
    // are counted and not the children.
    auto activeJewels = [&] {
        int n = 0;
        for (engine::Transform* j : level.LevelJewelsHolder->children())
            n += j->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    const int jewels = activeJewels();
    TapToPlay(world);
    // Four is within reach of the six jewels on the first straight, so the runner gets there
    // before it would need a tap.
    ASSERT_TRUE(world.RunUntil([&] { return manager.levelJewels() >= 4; }, 10));
    EXPECT_LT(activeJewels(), jewels);
    // A retry puts this back to -1, so zero or more means it has moved on from its starting value.
    EXPECT_GE(manager.levelProgressStatsScript->StarsActivated, 0);
    Lose(world);
    LevelFailedPopupScript& failed = *manager.levelFailedPopupScript;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(manager.levelProgressStatsScript->highlighted());
    // The retry button breathes on real time although the game stands still.
    float smallest = 2, largest = 0;
    // The starting values 2 and 0 lie outside the range expected of the button, so the first frame
    // replaces both. Sixty frames then have to show it both below 1.02 and above 1.08, which a
    // button standing still can't do.
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        smallest = std::min(smallest, failed.retryButton->transform().localScale().x);
        largest = std::max(largest, failed.retryButton->transform().localScale().x);
    }
    EXPECT_LT(smallest, 1.02f);
    EXPECT_GT(largest, 1.08f);

    world.Tap(*failed.retryButton);
    world.Frames(2);
    EXPECT_FALSE(failed.gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(activeJewels(), jewels);
    EXPECT_EQ(manager.levelJewels(), 0);
    EXPECT_EQ(manager.GatheredDiamonds, 0);
    EXPECT_EQ(manager.GatheredAchivPoints, 0);
    EXPECT_EQ(manager.levelProgressStatsScript->StarsActivated, -1);
    EXPECT_TRUE(manager.startGameCountdownScript->gameObject().activeSelf()) << "the countdown runs again";
    // The start is at the road's origin, 0.8 above it. Exact equality holds two frames after the
    // tap because the countdown keeps the character in place.
    EXPECT_EQ(world.position(), engine::Vec3(0, 0.8f, 0));
}

TEST(GameplayScreens, LevelCompleteCountsUpToTheGatheredTotalsWithThePowerBonus) {
    ScreensWorld world(JewelLevel());
    world.store().CurrentGlobalData.SelectedCharacter = 5;  // ten more diamonds per level
    world.Load(1, 1, 3);
    GameManager& manager = world.manager();
    // The totals are written straight into the manager and the level is completed by a call, so
    // the numbers do not depend on how a run goes.
    manager.GatheredDiamonds = 7;
    manager.GatheredAchivPoints = 35;
    // Read before completion pays anything out, so the balance shown at the end must be exactly
    // this plus 17.
    const int currency = world.store().CurrentGlobalData.CurrencyPoints;
    manager.OnLevelCompleted();
    OnLevelCompleteInfo& info = *manager.onLevelCompleteInfoUI;
    EXPECT_EQ(info.levelCompleteText->gameObject().GetComponent<engine::ui::Text>()->text,
              "LEVEL 3 COMPLETE");
    EXPECT_TRUE(info.totalObjsToActivate[0]->activeSelf());
    // The count has only begun: the target is the 7 gathered diamonds plus 10 from the character's
    // power.
    EXPECT_LT(info.countedDiamonds(), 17);
    // Two hundred frames are over three seconds, enough for both counts to finish while the panel
    // is still up.
    world.Frames(200);
    EXPECT_FLOAT_EQ(info.countedDiamonds(), 17);
    EXPECT_EQ(info.diamondsText->text, "+17");
    EXPECT_FLOAT_EQ(info.countedScore(), 35);
    EXPECT_EQ(info.scoreText->gameObject().GetComponent<engine::ui::Text>()->text, "SCORE  +35");
    EXPECT_EQ(manager.currencyText->text, std::to_string(currency + 17));
    world.Seconds(1.5);
    EXPECT_FALSE(info.totalObjsToActivate[0]->activeSelf()) << "the panel goes once it has counted";
}

// One chapter end: the stars stored for each of its levels, and the bar and lit stars they should
// give. The share is out of three stars a level, cut to two decimals: two stars on 24 levels are
// 48 of 72, 0.666, shown as 0.66. At the world's end the total is 720, so a full last chapter
// gives 72 of 720, or 0.1.
struct ShareCase {
    int chapter;  // 1-based; 10 is the world's last
    int storedStars;
    float fill;
    int lit;
};

class ChapterEnd : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ChapterEnd, ScreenSharesTheStoredStarsAndContinueSendsTheCharacterOn) {
    const ShareCase c = GetParam();
    ScreensWorld world(RoadBuilder(2.3f).Straight(4).Finish());
    // A world has 10 chapters of 24 levels. All 240 are cleared so that only the chapter under
    // test adds to the share.
    for (int i = 0; i < 240; ++i) world.store().CurrentGlobalData.AllLevelStars[size_t(i)] = 0;
    // Turns the 1-based chapter into its first level's index: chapter 10 starts at 9 * 24 = 216
    // and fills 216 to 239.
    const int first = (c.chapter - 1) * 24;
    for (int i = 0; i < 24; ++i)
        world.store().CurrentGlobalData.AllLevelStars[size_t(first + i)] = c.storedStars;
    // Level 24 is the chapter's last, so finishing it brings up the chapter screen. The road is
    // straight, with no moves and no jewels, so no tap is needed, and the expected shares hold
    // only if this run leaves the stored stars as they are.
    world.Load(1, c.chapter, 24);
    TapToPlay(world);
    ChapterFinishedPopupScript& popup = *world.manager().chapterFinishedPopupScript;
    ASSERT_TRUE(world.RunUntil([&] { return popup.gameObject().activeSelf(); }, 15));
    EXPECT_EQ(popup.isWorldFinished, c.chapter == 10);
    EXPECT_NEAR(popup.levelsProgressFillBar->fillAmount, c.fill, 1e-5);
    // The two endings have separate title objects, and only the one that fits this case is
    // checked.
    LanguageChangerText& title = c.chapter == 10 ? *popup.worldFinishedText : *popup.chapterFinishedText;
    EXPECT_TRUE(title.gameObject().activeSelf());
    EXPECT_EQ(title.gameObject().GetComponent<engine::ui::Text>()->text,
              c.chapter == 10 ? "WORLD 1 COMPLETE" : "CHAPTER " + std::to_string(c.chapter) + " COMPLETE");
    EXPECT_TRUE(world.manager().levelProgressStatsScript->highlighted());
    // Gives the stars time to light up before they are counted.
    world.Seconds(1);
    int lit = 0;
    for (auto& s : popup.allActiveStarsObjs) lit += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, c.lit);

    LevelProgressStatsUIScript& bar = *world.manager().levelProgressStatsScript;
    world.Tap(*popup.continueButton);
    world.Frames(2);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_FALSE(world.player().NoPlayerFunctionality) << "the character runs on";
    world.Seconds(0.6);
    EXPECT_LE(bar.gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha, 0) << "the bar has faded away";
}

// The chapter's own 24 levels; for the world's end all 240, of which only the last chapter has stars here.
INSTANTIATE_TEST_SUITE_P(Shares, ChapterEnd,
                         ::testing::Values(ShareCase{2, 3, 1.0f, 3}, ShareCase{3, 2, 0.66f, 1},
                                           ShareCase{1, 1, 0.33f, 0}, ShareCase{10, 3, 0.1f, 0}));

TEST(GameplayScreens, PortalReloadGoesThroughTheLoadingScreenIntoTheNextChapter) {
    ScreensWorld world(RoadBuilder(2.3f).Straight(4).Finish());
    world.Load(1, 1, 24);
    LevelLoader* loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr) << "the gameplay scene brings a lasting loader";
    std::vector<std::string> shown;
    // Repeated texts are skipped, so a second entry means the display has moved on from its first
    // value. That moment is used below to time the wait.
    loader->showPercentage = [&](const std::string& text) {
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    };
    TapToPlay(world);
    ChapterFinishedPopupScript& popup = *world.manager().chapterFinishedPopupScript;
    ASSERT_TRUE(world.RunUntil([&] { return popup.gameObject().activeSelf(); }, 15));
    world.Tap(*popup.continueButton);
    ASSERT_TRUE(world.RunUntil([&] { return loader->isLoading(); }, 10));
    // Taken from the game clock on the frame loading is first seen, so the measured wait can be a
    // frame or so off, which the tolerance of 0.1 allows.
    const double loadStart = engine::Time::time();
    ASSERT_TRUE(world.RunUntil([&] { return shown.size() > 1; }, 10));
    EXPECT_NEAR(engine::Time::time() - loadStart, 3.0, 0.1) << "0% for three seconds of game time";
    ASSERT_TRUE(world.RunUntil([&] { return !loader->isLoading(); }, 10));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "0%");
    EXPECT_EQ(shown.back(), "100%");
    // The pointer was taken before the scene changed, and comparing it shows that the same loader
    // is still the instance afterwards.
    EXPECT_EQ(LevelLoader::Instance(), loader) << "the next scene's loader gives way to the lasting one";
    // Chapters count from 0 in the store, so 1 is the second chapter.
    EXPECT_EQ(world.store().CurrentGameplayChapter, 1);
    EXPECT_TRUE(StartScreen().gameObject().activeSelf());
}

TEST(GameplayScreens, BackKeyClosesAPageOpenedFromAScreenAndThenDoesNothing) {
    ScreensWorld world(JewelLevel());
    // The first and fourth characters are owned, so the selection page has a running, an owned and
    // a locked one to show.
    world.store().CurrentGlobalData.CharatersLockState[0] = 1;
    world.store().CurrentGlobalData.CharatersLockState[3] = 1;
    // Created before the scene is loaded, so the holder is already there when the screens come up.
    world.engine()
        .CreateObject("AndroidBackButtonSubscriptionHolder")
        .AddComponent<AndroidBackButtonSubscriptionHolder>();
    world.Load(1, 1, 1);
    GameManager& manager = world.manager();
    AndroidBackButtonSubscriptionHolder& back = *AndroidBackButtonSubscriptionHolder::Instance();
    std::vector<GameSound> sounds;
    gameplay_audio::SetSoundSink([&](GameSound s) { sounds.push_back(s); });

    world.Tap(*StartScreen().artefactsWindowButton);
    world.Frames(2);
    ASSERT_TRUE(manager.artefactsPageScript->gameObject().activeSelf());
    EXPECT_EQ(sounds, (std::vector<GameSound>{GameSound::ClickSound}));
    world.BackKey();
    world.Frames(1);
    EXPECT_FALSE(manager.artefactsPageScript->gameObject().activeSelf());
    EXPECT_TRUE(StartScreen().gameObject().activeSelf()) << "the start screen stays";
    // Closing the page also has to release its back action, or the next press would act on a page
    // that is already gone.
    EXPECT_FALSE(back.currentSubscribedAction.usable());
    sounds.clear();
    world.BackKey();
    world.Frames(1);
    EXPECT_TRUE(sounds.empty()) << "no action, no click";

    // From the failed screen, with another action waiting: the page's own back button hands over to it.
    TapToPlay(world);
    Lose(world);
    int pendingRuns = 0;
    // The count is read only at the end and must be exactly one, so neither opening the page nor
    // leaving it by its own button may run this action.
    back.PendingOnBackButton(BackAction([&] { ++pendingRuns; }));
    world.Tap(*manager.levelFailedPopupScript->characterButton);
    world.Frames(2);
    ASSERT_TRUE(manager.characterSelectionPageScript->gameObject().activeSelf());
    CharacterSelectionPageScript& page = *manager.characterSelectionPageScript;
    EXPECT_EQ(page.button(0)->shownLook(), 2) << "the running character";
    EXPECT_EQ(page.button(3)->shownLook(), 1) << "owned";
    EXPECT_EQ(page.button(1)->shownLook(), 0) << "locked";
    world.Tap(*manager.charactersPageBackButton);
    world.Frames(2);
    EXPECT_FALSE(manager.characterSelectionPageScript->gameObject().activeSelf());
    EXPECT_TRUE(manager.levelFailedPopupScript->gameObject().activeSelf());
    world.BackKey();
    world.Frames(1);
    EXPECT_EQ(pendingRuns, 1);
    gameplay_audio::SetSoundSink(nullptr);
}

TEST(GameplayScreens, RateButtonOpensTheStorePageAQuarterSecondLaterWhilePaused) {
    ScreensWorld world(JewelLevel());
    std::vector<std::string> opened;
    // Stands in for the platform's own opener, so the address is collected in the list and nothing
    // is launched; returning true reports success.
    world.platform().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    world.Load(1, 1, 1);
    TapToPlay(world);
    Lose(world);
    world.Tap(*world.manager().levelFailedPopupScript->rateUsButton);
    // The lost run has stopped the game clock, so the delay must count real time: after 0.2
    // seconds it is still waiting, after 0.3 it has passed.
    world.Seconds(0.2);
    EXPECT_TRUE(opened.empty());
    world.Seconds(0.1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(settings::StorePageURL()));
    EXPECT_TRUE(world.manager().levelFailedPopupScript->gameObject().activeSelf()) << "the screen stays";
}

// The menu button leaves for the main menu behind the loader; the menu opens on its second screen.
TEST(GameplayScreens, MenuButtonLeavesThroughTheLoadingScreenWithTheClockRunning) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 3);
    TapToPlay(world);
    Lose(world);
    world.Tap(*world.manager().levelFailedPopupScript->menuButton);
    world.Frames(1);
    ASSERT_NE(LevelLoader::Instance(), nullptr);
    EXPECT_TRUE(LevelLoader::Instance()->isLoading());
    // The failed screen had set the scale to 0. Had it stayed there, the loader's wait on game
    // time would never end.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the loading screen waits on the game clock";
    EXPECT_EQ(world.store().MainMenuStartPage, 1);
    ASSERT_TRUE(world.RunUntil([&] { return !LevelLoader::Instance()->isLoading(); }, 10));
    EXPECT_EQ(world.engine().scenes().ActiveSceneName(), kMainMenuSceneName);
    MainMenuManager* menu = MainMenuManager::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mainMenuScrollSnap->CurrentPage(), 1);
    // Leaving for the menu keeps the place: level 3 was loaded, and its index 2 is still stored.
    EXPECT_EQ(world.store().CurrentGameplayLevelLocalIndex, 2);
}

TEST(GameplayScreens, AutoplayRetriesFromTheFailedScreenByItsButton) {
    ScreensWorld world(JewelLevel());
    world.Load(1, 1, 1, /*autoplay=*/true);
    ASSERT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 5)) << "tapped to play";
    Lose(world);
    LevelFailedPopupScript& failed = *world.manager().levelFailedPopupScript;
    // The test taps nothing here, so the failed screen can close only through the autoplayer's own
    // action.
    ASSERT_TRUE(world.RunUntil([&] { return !failed.gameObject().activeSelf(); }, 3)) << "retried";
    // The index moves from 0 to 1 once level 1 is finished, so this waits for the retried run to
    // reach its end.
    ASSERT_TRUE(world.RunUntil([&] { return world.store().CurrentGameplayLevelLocalIndex == 1; }, 30))
        << "and finished";
    const Autoplayer::Report& report = world.engine().FindObjectOfType<Autoplayer>()->report();
    // Only the forced drop is counted: the retried run had to get through the level without
    // another loss.
    EXPECT_EQ(report.failed.size(), 1u);
}

}  // namespace
}  // namespace tapway::scenario
