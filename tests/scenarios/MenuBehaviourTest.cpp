// What the main menu does for a player, through its real scene and buttons: the sound switch silences
// the music, a first start (and a reset) asks for the free character, the advertisement offers come back
// with the connection, and five advertisements buy world 3.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioService.h"
#include "engine/platform/Files.h"
#include "game/audio/SoundManager.h"
#include "game/characters/FirstCharacterPopup.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

// Each test builds its own MenuWorld, loads the menu, presses its buttons and advances game time
// with Frames or Seconds. Results are then read from the widgets, from CurrentGlobalData in the
// store or from the analytics log. A second LoadMenu on the same world stands for a restart: the
// store carries over, and the tests go through world.menu() again instead of reusing an earlier
// reference. Music counts as playing only with a volume above 0, so a muted source and a stopped
// one both read as silent.
bool MusicPlaying() {
    SoundManager* sound = SoundManager::Instance();
    engine::AudioSource* music = sound ? sound->gameMusicSource.get() : nullptr;
    return music && music->isPlaying() && music->volume > 0;
}

// The search resumes one character after the start of each hit, so overlapping hits count too:
// "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MenuBehaviour, TheSoundSwitchSilencesTheMusicAndKeepsItSilentAfterARestart) {
    MenuWorld world;
    world.engine().AddService<engine::AudioService>();  // the silent backend keeps what plays
    // With the terms already accepted the test can press menu buttons at once, without the
    // AcceptLegalTerms step that the first-start test needs.
    world.store().CurrentGlobalData.LegalTermsAccepted = 1;
    world.LoadMenu();
    MainMenuManager& menu = world.menu();
    ASSERT_TRUE(MusicPlaying()) << "the menu's music plays with the sound on";
    world.Press(*menu.optionsButton);
    world.Press(*menu.optionsSoundOffButton);
    EXPECT_FALSE(MusicPlaying()) << "OFF silences the music";
    world.Seconds(3);
    EXPECT_FALSE(MusicPlaying()) << "and no next track starts it again";
    world.Press(*menu.optionsSoundOnButton);
    EXPECT_TRUE(MusicPlaying()) << "ON brings it back";
    // Leaves the switch at OFF, so the load that follows has to pick the setting up from what was
    // kept.
    world.Press(*menu.optionsSoundOffButton);

    world.LoadMenu();
    EXPECT_FALSE(MusicPlaying()) << "a menu started with the sound off stays silent";
    world.Press(*world.menu().optionsButton);
    world.Press(*world.menu().optionsSoundOnButton);
    EXPECT_TRUE(MusicPlaying());
}

TEST(MenuBehaviour, AFirstStartAndAResetAskForTheFreeCharacter) {
    MenuWorld world;
    // 0 means locked and 1 owned. Clearing every slot makes this a player without any character.
    world.store().CurrentGlobalData.CharatersLockState.fill(0);
    world.LoadMenu();
    world.AcceptLegalTerms();
    // Looks the popup up on each call because this test goes through three loads of the menu; a
    // pointer kept from the first would belong to an earlier scene.
    auto popup = [&] { return world.menu().firstCharacterSelectPopup->GetComponent<FirstCharacterPopup>(); };
    ASSERT_TRUE(popup()->gameObject().activeSelf()) << "no character owned: the menu asks for one";
    // The button index, the lock slot and SelectedCharacter share one numbering. Picking 2 rather
    // than 0 means an untouched zero cannot pass for the choice.
    world.Press(*popup()->allCharacterButtons[2]);
    world.Press(*popup()->confirmCharacterButton);
    EXPECT_FALSE(popup()->gameObject().activeSelf());
    EXPECT_EQ(world.store().CurrentGlobalData.CharatersLockState[2], 1);
    EXPECT_EQ(world.store().CurrentGlobalData.SelectedCharacter, 2);

    world.LoadMenu();
    EXPECT_FALSE(popup()->gameObject().activeSelf()) << "owned now: not asked again";

    world.Press(*world.menu().optionsButton);
    world.Press(*world.menu().resetGameData);
    world.Press(*world.menu().resetDataPopupObject->GetComponent<ResetGameDataPopup>()->confirmButton);
    // Confirming the reset starts a load by itself. The checks below are about the reloaded menu,
    // so the test stops here if that load does not finish.
    ASSERT_TRUE(world.WaitForLoad());
    EXPECT_EQ(world.store().CurrentGlobalData.CharatersLockState[2], 0) << "the reset took the character";
    EXPECT_TRUE(popup()->gameObject().activeSelf()) << "and the reloaded menu asks again";
    EXPECT_FALSE(popup()->confirmCharacterButton->interactable) << "nothing picked yet";
}

TEST(MenuBehaviour, AdvertisementOffersBecomeUsableWhenTheConnectionComesBack) {
    // Declared before the world, so the menu already loads offline and the setting outlives the
    // world.
    Reachability net(false);
    MenuWorld world;
    world.LoadMenuAsReturningPlayer();
    MainMenuManager& menu = world.menu();
    world.Seconds(3);
    EXPECT_FALSE(menu.adsButtonWorld_02->interactable) << "offline";
    EXPECT_FALSE(menu.adsButtonWorld_03->interactable);
    // The second round shows that a drop does not end the watching: the offers must come back
    // after every reconnection, not just the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("connection back, time " + std::to_string(round + 1));
        Reachability::online = true;
        world.Frames(2);
        EXPECT_TRUE(menu.adsButtonWorld_02->interactable) << "usable as soon as the connection is back";
        EXPECT_TRUE(menu.adsButtonWorld_03->interactable);
        EXPECT_TRUE(menu.worldSectionsAds[0]->activeSelf());
        Reachability::online = false;
        world.Frames(2);
        EXPECT_FALSE(menu.adsButtonWorld_02->interactable) << "and unusable once it drops";
        EXPECT_FALSE(menu.adsButtonWorld_03->interactable);
        world.Seconds(2.5);  // the check waits before it watches for the connection again
    }
}

TEST(MenuBehaviour, FiveAdvertisementsBuyWorldThreeWhileWorldTwoStaysLocked) {
    Reachability net(true);
    MenuWorld world;
    world.LoadMenuAsReturningPlayer();
    MainMenuManager& menu = world.menu();
    world.Seconds(2.2);
    ASSERT_TRUE(menu.adsButtonWorld_03->interactable);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("advertisement " + std::to_string(i + 1));
        // Checked before each advertisement, so in the last round (i = 4) the world must still be
        // locked with four complete.
        EXPECT_FALSE(menu.allWorldButtons[2]->interactable) << "still locked";
        menu.mainMenuScrollSnap->GoToScreen(3);
        world.Frames(1);
        world.Press(*menu.adsButtonWorld_03);
        world.Seconds(0.25 + 5.3);  // the delayed start, then the whole sponsored break
        // Counter and label move together: after the first round they are 1 and "1/5", after the
        // last 5 and "5/5".
        EXPECT_EQ(world.store().CurrentGlobalData.World_03_ADS_Complete, i + 1);
        EXPECT_EQ(menu.adsRewardCountWorld_03->text, std::to_string(i + 1) + "/5");
    }
    EXPECT_TRUE(menu.allWorldButtons[2]->interactable) << "world 3 is bought";
    // The arrays are offset differently: world 3 is index 2 in allWorldButtons but index 1 in
    // worldSections and worldSectionsAds, which begin with world 2.
    EXPECT_TRUE(menu.worldSections[1]->activeSelf());
    EXPECT_FALSE(menu.worldSectionsAds[1]->activeSelf());
    EXPECT_FALSE(menu.allWorldButtons[1]->interactable) << "world 2 is not";
    EXPECT_TRUE(menu.worldSectionsAds[0]->activeSelf());
    EXPECT_EQ(world.store().CurrentGlobalData.World_02_ADS_Complete, 0);
    world.Frames(2);
    const auto log =
        engine::files::ReadUserFile(world.platform().DataDirectory() + "/analytics.jsonl", 1 << 20);
    ASSERT_TRUE(log) << log.error;
    // Five advertisements leave a single reward entry, so the event marks the purchase and not
    // each viewing.
    EXPECT_EQ(Count(log.data, "Reward from ad : World 3"), 1u);
    EXPECT_EQ(Count(log.data, "Reward from ad : World 2"), 0u);

    // Bought for good: a restart of the menu keeps world 3 open.
    world.LoadMenu();
    EXPECT_TRUE(world.menu().allWorldButtons[2]->interactable);
}

}  // namespace
}  // namespace tapway::scenario
