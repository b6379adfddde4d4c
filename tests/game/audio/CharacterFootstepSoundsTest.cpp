/*
 * Tests when footsteps sound and which clips and pitches they use, by running game time and
 * reading the one-shots recorded by the audio device. The fixture hangs a source under a player
 * object, fills in two made-up sound sets and chooses the first at speed 1. Most checks clear the
 * record first, so that they count only the steps of the period they look at.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Time.h"
#include "game/audio/CharacterFootstepSounds.h"
#include "tests/game/audio/SoundFixture.h"

namespace tapway {
namespace {

using testing::Played;
using testing::Tone;

class FootstepTest : public testing::SoundFixture {
  protected:
    CharacterFootstepSounds* steps = nullptr;
    engine::AudioSource* source = nullptr;

    void SetUp() override {
        SoundFixture::SetUp();
        engine::Object& character = engine->CreateObject("Player");
        source =
            &engine->CreateObject("Footsteps", &character.transform()).AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        steps = &character.AddComponent<CharacterFootstepSounds>();
        steps->footstepSource = *source;
        // The two sets differ in clip count, interval and pitch range, so each of these values
        // tells which set is in use.
        steps->allCharacterConfigClasses = {
            {"light", {Tone("light 1", 0.05f), Tone("light 2", 0.05f)}, 0.2f, 0.8f, 0.9f},
            {"heavy",
             {Tone("heavy 1", 0.05f), Tone("heavy 2", 0.05f), Tone("heavy 3", 0.05f)},
             0.3f,
             1.1f,
             1.2f},
        };
        steps->SetInternalConfigSounds(0);
        steps->CharacterSpeed = 1;
        engine->Frame();  // the first frame of a run takes no time
        device->calls.clear();
    }
    void TearDown() override {
        // The time scale is set through a static call and one test stops it, so it goes back to 1
        // for the next test.
        engine::Time::SetTimeScale(1);
        SoundFixture::TearDown();
    }
    std::vector<Played> Steps() const { return device->Of(Played::Kind::OneShot); }
};

TEST_F(FootstepTest, StepRateFollowsTheRunningSpeed) {
    const float frame = 1.0f / 60.0f;
    for (float speed : {0.5f, 1.0f, 2.3f, 4.0f}) {
        SCOPED_TRACE(speed);
        steps->CharacterSpeed = speed;
        engine->Frame();
        // Drops the steps made at the earlier speed, so that only the six seconds at the new speed
        // count.
        device->calls.clear();
        RunSeconds(6);
        // One step per interval, each ending on the first frame past it.
        const float interval = 0.2f / speed;
        const double n = double(Steps().size());
        // At speed 1 the interval is 0.2 s, so at most 31 steps fit into 6 s. If each step is up
        // to one frame late, the spacing grows to about 0.217 s and at least 27 must come.
        EXPECT_LE(n, 6.0 / interval + 1);
        EXPECT_GE(n, 6.0 / (interval + frame) - 1);
    }
}

TEST_F(FootstepTest, StandingStillMakesNoStep) {
    steps->CharacterSpeed = 0;
    RunSeconds(3);
    EXPECT_TRUE(Steps().empty());
    // A negative speed has to count as standing still and must not give a negative interval.
    steps->CharacterSpeed = -1;
    RunSeconds(1);
    EXPECT_TRUE(Steps().empty());
}

TEST_F(FootstepTest, TheFirstStepComesAtOnceAndEachHasAClipAndPitchOfTheSet) {
    engine->Frame();
    ASSERT_EQ(Steps().size(), 1u);
    // At 0.2 s a step this makes 90 steps or more, plenty for both clips of the set to turn up.
    RunSeconds(20);
    std::set<std::string> clips;
    for (const Played& p : Steps()) {
        clips.insert(p.clip);
        EXPECT_GE(p.pitch, 0.8f);
        EXPECT_LE(p.pitch, 0.9f);
    }
    EXPECT_EQ(clips, (std::set<std::string>{"light 1", "light 2"}));
}

TEST_F(FootstepTest, CharactersZeroThreeAndSixStepLightlyTheOthersHeavily) {
    const std::pair<int, const char*> cases[] = {{0, "light"}, {1, "heavy"}, {2, "heavy"},
                                                 {3, "light"}, {4, "heavy"}, {5, "heavy"},
                                                 {6, "light"}, {7, "heavy"}, {8, "heavy"}};
    for (const auto& [character, set] : cases) {
        SCOPED_TRACE(character);
        steps->UpdateFootStepsSounds(character);
        const bool light = std::string(set) == "light";
        EXPECT_EQ(steps->currentFootsteps.size(), light ? 2u : 3u);
        // Exact comparison works here because the expected values are the same float literals the
        // sets were filled with.
        EXPECT_EQ(steps->replaySpeed, light ? 0.2f : 0.3f);
        EXPECT_EQ(steps->minPitch, light ? 0.8f : 1.1f);
        EXPECT_EQ(steps->maxPitch, light ? 0.9f : 1.2f);
    }
}

TEST_F(FootstepTest, AMissingSetKeepsTheCurrentStepsAndWarns) {
    // Only sets 0 and 1 exist, so 5 and -1 lie beyond either end. Each call must warn once and
    // leave the two light clips in place.
    steps->SetInternalConfigSounds(5);
    steps->SetInternalConfigSounds(-1);
    EXPECT_EQ(steps->currentFootsteps.size(), 2u);
    EXPECT_EQ(Count(engine::log::Level::Warning), 2);
}

TEST_F(FootstepTest, DisablingStopsTheSourceAndEnablingStepsAtOnce) {
    RunSeconds(0.5);
    steps->SetEnabled(false);
    EXPECT_FALSE(device->Of(Played::Kind::Stop).empty());
    device->calls.clear();
    RunSeconds(1);
    EXPECT_TRUE(Steps().empty());

    steps->SetEnabled(true);
    // A timer already at the full interval makes a step due, which is why a single frame below is
    // enough.
    EXPECT_EQ(steps->replayTimer, steps->replaySpeed);
    engine->Frame();
    EXPECT_EQ(Steps().size(), 1u);
}

TEST_F(FootstepTest, NoStepWithTheSoundSwitchOffOrTheGameClockStopped) {
    SetSound(false);
    RunSeconds(2);
    EXPECT_TRUE(Steps().empty());

    SetSound(true);
    engine->Frame();
    // The frame with the sound back on may step, so the record is emptied before the clock is
    // stopped.
    device->calls.clear();
    engine::Time::SetTimeScale(0);
    RunSeconds(2);
    EXPECT_TRUE(Steps().empty());
}

}  // namespace
}  // namespace tapway
