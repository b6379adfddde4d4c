// A running level pauses when the window goes away (out of focus, minimised, hidden, the phone's
// background) and when the back key is pressed; the music holds while the window is away.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/menu/ArtefactsPageScript.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

// Feeds hand-made SDL events through SdlInput into a loaded level, steps frames, then looks at the
// pause overlay, the time scale, the music and the runner's position. RunningLevel brings a level
// to the point where the runner moves; a plain MenuWorld stays on the start screen, where there is
// nothing to pause. Pausing and holding the music are checked apart, because the window's return
// ends the hold but not the pause.
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Background and foreground changes are event types of their own in SDL, with no window sub-event
// to fill in.
SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// A way of leaving, paired with the event that undoes it.
struct AwayCase {
    const char* name;
    SDL_Event away;
    SDL_Event back;
};

// A level on its way: tapped to play, the runner running.
struct RunningLevel : MenuWorld {
    engine::SdlInput sdl;
    RunningLevel() {
        // Added before Load, so the service is already there when the scene's sound objects come
        // up.
        engine().AddService<engine::AudioService>();
        Load(1, 1, 1);
        Seconds(0.5);
        Tap(*engine().FindObjectOfType<StartGameplayScreen>(true)->tapToPlayButton);
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
        // does not allow. A failure here is reported, but the test body still runs.
        EXPECT_TRUE(RunUntil([&] { return !player().NoPlayerFunctionality; }, 5));
        Seconds(1.2);
    }
    void Send(const SDL_Event& e) { sdl.Handle(e, &input(), engine()); }
    bool paused() { return manager().gamePausedObj->activeSelf(); }
    engine::AudioSource& music() { return *SoundManager::Instance()->gameMusicSource; }
};

TEST(AwayPause, ARunningLevelPausesWhenTheWindowGoesAwayAndStaysPausedWhenItIsBack) {
    const AwayCase cases[] = {
        {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimise", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"hide", WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
        {"background", AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no pause or music hold carries over from the one before.
        RunningLevel world;
        ASSERT_FALSE(world.paused());
        ASSERT_TRUE(world.music().isPlaying());
        world.Send(c.away);
        // The event is sent between frames; the result is looked at after the next one.
        world.Frames(1);
        EXPECT_TRUE(world.paused());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(world.music().isPlaying()) << "the music holds with the level";
        const engine::Vec3 at = world.position();
        // Nobody taps during these six seconds, so a runner still moving would show up as a
        // changed position or as the failed screen.
        world.Seconds(6);
        EXPECT_EQ(world.position(), at);
        EXPECT_FALSE(world.manager().levelFailedPopupScript->gameObject().activeSelf());

        // Coming back releases only the music. The level waits for the resume button, so the music
        // plays while the overlay is still up.
        world.Send(c.back);
        world.Frames(2);
        EXPECT_TRUE(world.paused()) << "resuming is the player's choice";
        EXPECT_TRUE(world.music().isPlaying()) << "the music goes on while the pause screen shows";
        world.Tap(*world.manager().resumeButton);
        world.Frames(2);
        EXPECT_FALSE(world.paused());
        world.Seconds(0.3);
        // Compared with the place saved while paused: closing the overlay is not enough, the
        // runner has to move again.
        EXPECT_NE(world.position(), at);
    }
}

TEST(AwayPause, OnlyARunningLevelPauses) {
    // Before the tap to play there is nothing to pause; the music still holds while away.
    MenuWorld world;
    world.Load(1, 1, 1);
    world.Seconds(0.5);
    engine::SdlInput sdl;
    sdl.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), &world.input(), world.engine());
    world.Frames(1);
    EXPECT_FALSE(world.manager().gamePausedObj->activeSelf());
    // The sound manager's hold flag is read instead of the source's playing state, as this test
    // adds no audio service the way RunningLevel does.
    EXPECT_TRUE(SoundManager::Instance()->musicHeld());
    sdl.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED), &world.input(), world.engine());
    world.Frames(1);
    EXPECT_FALSE(SoundManager::Instance()->musicHeld());
}

TEST(AwayPause, ALostLevelKeepsItsFailedScreen) {
    RunningLevel lost;
    // Dropping the runner two units below the road loses the run without waiting for a missed
    // turn.
    lost.player().transform().SetPosition(lost.position() + engine::Vec3(0, -2, 0));
    ASSERT_TRUE(
        lost.RunUntil([&] { return lost.manager().levelFailedPopupScript->gameObject().activeSelf(); }, 3));
    lost.Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    lost.Frames(1);
    EXPECT_FALSE(lost.paused()) << "no pause overlay over the failed screen";
    // The back key is the other way into a pause, and it too must leave the failed screen
    // uncovered.
    lost.PressBack();
    EXPECT_FALSE(lost.paused());
}

TEST(AwayPause, BackPausesARunningLevelAndResumesAPausedOne) {
    {
        // The inner scope ends this world before the next is built; the time scale and the sound
        // manager are reached through static calls, so two worlds should not overlap.
        RunningLevel world;
        world.PressBack();
        EXPECT_TRUE(world.paused());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // The same key does the opposite now that the level is paused, and the clock must run
        // again as well as the overlay close.
        world.PressBack();
        EXPECT_FALSE(world.paused()) << "the press that paused does not also resume";
        EXPECT_GT(engine::Time::timeScale(), 0.0f);
    }
    // A page opened over the start screen takes the back key first.
    MenuWorld fresh;
    fresh.Load(1, 1, 1);
    fresh.Seconds(0.5);
    auto* start = fresh.engine().FindObjectOfType<StartGameplayScreen>(true);
    fresh.Press(*start->artefactsWindowButton);
    ASSERT_TRUE(fresh.manager().artefactsPageScript->gameObject().activeSelf());
    // Makes sure the open page has claimed the back key; without this the next press would not
    // test who gets it first.
    ASSERT_TRUE(fresh.back().currentSubscribedAction.usable());
    fresh.PressBack();
    EXPECT_FALSE(fresh.manager().artefactsPageScript->gameObject().activeSelf());
    // With the page closed, this press finds neither a page nor a running level, and must not
    // bring up the pause overlay.
    fresh.PressBack();
    EXPECT_FALSE(fresh.manager().gamePausedObj->activeSelf()) << "nothing runs yet: nothing pauses";
}

}  // namespace
}  // namespace tapway::scenario
