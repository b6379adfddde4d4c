// What a lost run does, and does only once: the failed screen, the music, the vibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/ArtefactPickupScript.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/GameplayAudio.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/OnMouseHoverObject.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

// The road for all tests below: when no move is requested, the runner leaves it at the side turn
// and falls, so a run can be lost without placing the character by hand.
LevelLayout TurnLevel() { return RoadBuilder(2.3f).Straight(5).Side(+1, 3).Straight(3).Finish(); }

// Runs until the missed turn loses the run.
void MissTheTurn(GameplayWorld& world) {
    world.StartRun();
    // A fatal failure here ends this helper alone and the calling test goes on. The count is
    // compared with exactly 1, so the world passed in must not have lost a run yet.
    ASSERT_TRUE(world.RunUntil([&] { return world.player().lostRuns() == 1; }, 10));
}

TEST(LostRun, IsLostOnceEvenWhenThePauseButtonsGuardReArmsTheChecks) {
    GameplayWorld world(TurnLevel());
    world.Load(1, 1, 1);
    std::vector<std::string> events;
    int loseSounds = 0;
    gameplay_analytics::SetEventSink([&](const std::string& e) { events.push_back(e); });
    gameplay_audio::SetSoundSink([&](GameSound s) { loseSounds += s == GameSound::LoseLevel; });
    MissTheTurn(world);
    // The character has to be below the road at this point, because the cause of the loss must
    // still hold when the checks are armed again.
    ASSERT_LT(world.position().y, 0.0f);
    // Leaving the pause button hands input back while the character is still below the road.
    auto* guard = world.manager().pauseButton->gameObject().GetComponent<OnMouseHoverObject>();
    ASSERT_NE(guard, nullptr);
    guard->OnPointerExit(engine::ui::PointerEventData{});
    // Input has to be back for the next 30 frames to mean something: with the flag still set, a
    // second loss could not be expected anyway.
    ASSERT_FALSE(world.player().NoPlayerFunctionality);
    world.Frames(30);
    // Both sinks write into locals of this test by reference, so they are detached before those go
    // out of scope. By now they have heard the loss and the 30 frames after it.
    gameplay_analytics::SetEventSink(nullptr);
    gameplay_audio::SetSoundSink(nullptr);
    EXPECT_EQ(world.player().lostRuns(), 1);
    EXPECT_EQ(loseSounds, 1);
    // The event carries world, chapter and level as two digits each, counted from 1 like the
    // arguments of Load.
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelFailed 01 01 01"), 1);
    EXPECT_TRUE(world.manager().levelFailedPopupScript->gameObject().activeSelf());
    // The next start placement arms the loss again.
    world.manager().levelFailedPopupScript->OnRetryButton();
    ASSERT_TRUE(world.RunUntil([&] { return !world.player().NoPlayerFunctionality; }, 5));
    // Put below the road by hand instead of running to the turn again. The count runs on over
    // retries, so this second loss makes it 2.
    world.player().transform().SetPosition({0, -0.5f, 1});
    world.Frames(2);
    EXPECT_EQ(world.player().lostRuns(), 2);
}

TEST(LostRun, MusicDropsToFourTenthsAndComesBackWhenTheFailedScreenIsLeft) {
    struct Case {
        const char* leaveBy;
        // Each case calls the screen's handler itself through a member pointer, so no button press
        // or fade has to be waited for.
        void (LevelFailedPopupScript::*press)();
    };
    for (const Case& c : {Case{"retry", &LevelFailedPopupScript::OnRetryButton},
                          Case{"menu", &LevelFailedPopupScript::OnMenuButton}}) {
        SCOPED_TRACE(c.leaveBy);
        GameplayWorld world(TurnLevel());
        SoundManager& sound = world.engine().CreateObject("SoundManager").AddComponent<SoundManager>();
        world.Load(1, 1, 1);
        EXPECT_FLOAT_EQ(sound.currentMusicVolume, 1.0f);
        MissTheTurn(world);
        EXPECT_FLOAT_EQ(sound.currentMusicVolume, 0.4f);
        (world.manager().levelFailedPopupScript.get()->*c.press)();
        // Read straight after the handler, with no frame in between: the volume is restored by
        // leaving the screen, not by a later update.
        EXPECT_FLOAT_EQ(sound.currentMusicVolume, 1.0f);
    }
}

TEST(Vibration, FollowsTheSoundSwitchOnlyOnALostRun) {
    enum class Event { LostRun, LevelCompleted, ArtefactFound };
    struct Case {
        const char* name;
        Event event;
        bool soundOn;
        int vibrations;
    };
    const Case cases[] = {
        {"lost run, sound on", Event::LostRun, true, 1},
        {"lost run, sound off", Event::LostRun, false, 0},
        {"level completed, sound off", Event::LevelCompleted, false, 1},
        {"artefact found, sound off", Event::ArtefactFound, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayWorld world(TurnLevel());
        // Set before the level loads, so the whole case runs under one sound setting.
        world.store().CurrentGlobalData.SoundValue = c.soundOn ? 1 : 0;
        world.Load(1, 1, 1);
        // Only the difference counts, so a vibration during loading would not spoil the case.
        const int before = world.platform().vibrations();
        switch (c.event) {
            case Event::LostRun:
                MissTheTurn(world);
                break;
            case Event::LevelCompleted:
                world.manager().OnLevelCompleted();
                break;
            case Event::ArtefactFound: {
                engine::Object* artefact = world.manager().placedArtefact();
                ASSERT_NE(artefact, nullptr);
                world.player().transform().SetPosition(artefact->transform().position());
                // The manager is asked afresh each time, since the pickup ends with it no longer
                // holding a placed artefact. The local pointer is not used after that.
                ASSERT_TRUE(world.RunUntil([&] { return !world.manager().placedArtefact(); }, 1));
                break;
            }
        }
        EXPECT_EQ(world.platform().vibrations() - before, c.vibrations);
    }
}

}  // namespace
}  // namespace tapway::scenario
