// The chapter's artefact picked up by the running character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/GameplayAudio.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {
namespace {

LevelLayout Level() { return RoadBuilder(2.3f).Straight(8).Finish(); }

// The waiting character is put on the artefact; true when it was picked up within a second.
bool TouchArtefact(GameplayWorld& world) {
    engine::Object* artefact = world.manager().placedArtefact();
    if (!artefact) return false;
    world.player().transform().SetPosition(artefact->transform().position());
    // The artefact is looked up afresh on each check, as the pointer above may no longer be valid
    // once the pickup has happened.
    return world.RunUntil([&] { return !world.manager().placedArtefact(); }, 1);
}

// The touch runs twice, each time in a new world. Lock state 0 makes it a first find, with status
// text 0 and one report; lock state 1 shows text 1 and reports nothing. Points, popup and sound
// are expected to be the same in both.
TEST(ArtefactPickup, AFirstFindIsReportedAndAFindBeforeIsShownAsSuch) {
    struct Case {
        const char* name;
        int lockStateAtStart;
        int statusShown;
        int reports;
    };
    for (const Case& c : {Case{"first find", 0, 0, 1}, Case{"found before", 1, 1, 0}}) {
        SCOPED_TRACE(c.name);
        GameplayWorld world(Level());
        // Set before Load, so that the level starts with the artefact already found or not.
        world.store().CurrentGlobalData.ArtefactsLockState[0] = c.lockStateAtStart;
        world.Load(1, 1, 1);
        std::vector<std::string> events;
        int pickSounds = 0;
        // The sinks are installed after Load, so events and sounds from loading are not counted.
        gameplay_analytics::SetEventSink([&](const std::string& e) { events.push_back(e); });
        gameplay_audio::SetSoundSink([&](GameSound s) { pickSounds += s == GameSound::ArtefactPickSound; });
        const bool picked = TouchArtefact(world);
        // Both sinks refer to locals of this pass, so they are removed before ASSERT_TRUE can
        // leave the test early.
        gameplay_analytics::SetEventSink(nullptr);
        gameplay_audio::SetSoundSink(nullptr);
        ASSERT_TRUE(picked);
        ArtefactsManagementScript& artefacts = *world.manager().ArtefactsManager;
        EXPECT_EQ(world.store().ReturnArtefactLockState(0), 1);
        EXPECT_EQ(world.manager().GatheredAchivPoints, 100) << "paid again when found before";
        EXPECT_EQ(artefacts.artefactStatusStaticTexts[size_t(c.statusShown)]->activeSelf(), true);
        EXPECT_EQ(artefacts.artefactStatusStaticTexts[size_t(1 - c.statusShown)]->activeSelf(), false);
        EXPECT_TRUE(artefacts.artefactPopupWindow->activeSelf());
        ASSERT_TRUE(artefacts.artefactsPopupInfo.at(0).ArtefactSprite);
        EXPECT_TRUE(artefacts.artefactsPopupInfo[0].ArtefactSprite->activeSelf())
            << "the first picture is shown";
        EXPECT_EQ(std::count(events.begin(), events.end(), "ContentUnlocked Artefact Number 1 Unlocked"),
                  c.reports);
        EXPECT_EQ(pickSounds, 1);
    }
}

TEST(ArtefactPickup, OnlyTheCharactersColliderPicksItUp) {
    GameplayWorld world(Level());
    world.Load(1, 1, 1);
    // TouchArtefact also returns false when no artefact is placed; this check keeps the
    // EXPECT_FALSE below from passing for that reason.
    ASSERT_NE(world.manager().placedArtefact(), nullptr);
    engine::Object& character = world.player().gameObject();
    ASSERT_TRUE(character.CompareTag("Player"));
    character.SetTag("Untagged");
    EXPECT_FALSE(TouchArtefact(world));
    EXPECT_NE(world.manager().placedArtefact(), nullptr);
    EXPECT_EQ(world.manager().GatheredAchivPoints, 0);
    EXPECT_EQ(world.store().ReturnArtefactLockState(0), 0);
    // Off it and back on with the tag: now it counts.
    world.player().transform().SetPosition({0, 0.8f, 0});
    // Frames spent away from the artefact let the old contact end, so that the next touch is a new
    // one.
    world.Frames(3);
    character.SetTag("Player");
    EXPECT_TRUE(TouchArtefact(world));
    EXPECT_EQ(world.store().ReturnArtefactLockState(0), 1);
}

}  // namespace
}  // namespace tapway::scenario
