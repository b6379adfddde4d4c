/*
 * Runs a live DataManager inside real engine scenes over a temporary folder and checks the record
 * in memory, the save on disk and the log. StoreScenes sets the folder, captures the log and
 * registers the scenes; a test puts a file in place, calls Start() to load the start-up scene,
 * then sends focus, pause or quit events that may write. The file must exist before Start(),
 * because the store loads during that scene. StoreRules starts the store in SetUp for rules that
 * mostly concern the record in memory, and the parameterised fixtures repeat one body over events,
 * undecodable contents or paths that cannot be read. The data directory and the reachability check
 * are static in DataManager, so they outlive a test unless it sets them again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/BuildSettings.h"
#include "game/core/DataEncrypter.h"
#include "game/core/DataManager.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"
#include "tests/game/core/SaveTestSupport.h"

namespace tapway {
namespace {

using engine::log::Level;
using testing::BadFile;
using testing::FullRecord;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// The store lives in the start-up scene; the menu scene carries its own copy, as every scene may.
class StoreScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any scene is loaded, since the store is created by a scene callback and looks
        // for its file from there.
        DataManager::SetDataDirectory(dir_.path());
        engine::log::SetEchoToStderr(false);
        // The fixture passes itself as the listener's context; Capture casts it back to reach
        // log_.
        engine::log::SetListener(&Capture, this);
        const auto withStore = [] { engine::CreateObject("DataManager").AddComponent<DataManager>(); };
        engine_.scenes().Register("Startup", withStore);
        engine_.scenes().Register("MainMenu", withStore);
        // This scene brings no store, so an instance found while it is loaded must have survived
        // from an earlier scene.
        engine_.scenes().Register("Gameplay", [] { engine::CreateObject("Level"); });
    }

    // Detaches the listener first, because it holds a raw pointer to this fixture and the engine
    // is destroyed only after TearDown. The log is then complete, so every test on this fixture
    // also checks that no message contains the pass phrase.
    void TearDown() override {
        engine::log::SetListener(nullptr, nullptr);
        engine::log::SetEchoToStderr(true);
        for (const auto& [level, text] : log_) {
            EXPECT_EQ(text.find(settings::HashKey()), std::string::npos) << "the pass phrase reached the log";
        }
    }

    // Static, so that it can be passed as a plain function pointer. The text is copied because a
    // string_view does not own the characters it points at.
    static void Capture(Level level, std::string_view text, void* self) {
        static_cast<StoreScenes*>(self)->log_.emplace_back(level, std::string(text));
    }

    // A failed assertion leaves only this helper, and the calling test runs on with the failure
    // recorded. The two frames give the new scene and its objects time to start before the caller
    // looks at them.
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine_.scenes().LoadScene(scene));
        engine_.Frame();
        engine_.Frame();
    }

    // Uses EXPECT rather than ASSERT, because a fatal assertion can only return from a void
    // function. The reference stays good across later scene loads, as the store outlives them.
    DataManager& Start() {
        Load("Startup");
        EXPECT_NE(DataManager::Instance(), nullptr);
        return *DataManager::Instance();
    }

    // The level must match exactly, the text only in part. The log is kept from SetUp onwards, so
    // a message from an earlier step of the test counts too.
    bool Logged(Level level, std::string_view part) const {
        for (const auto& [l, text] : log_)
            if (l == level && text.find(part) != std::string::npos) return true;
        return false;
    }

    std::string SavePath() const { return dir_.File("GameData_001.txt"); }
    // Drops the load status. A missing file would give a default record, so a comparison proves a
    // write only when the expected record differs from the defaults.
    GlobalData Saved() const { return save_game::Load(SavePath()).record; }

    // The lock states of the three worlds lie in one flat array, 240 levels to a world, so the
    // worlds begin at 0, 240 and 480. The record is taken by value, which leaves the caller's copy
    // as it was.
    static GlobalData WithFirstLevelsUnlocked(GlobalData record) {
        record.LevelsLockState[0] = record.LevelsLockState[240] = record.LevelsLockState[480] = 1;
        return record;
    }

    // Members are destroyed in reverse order, so the engine goes before the folder that its store
    // writes to.
    TempDir dir_;
    engine::Engine engine_;
    std::vector<std::pair<Level, std::string>> log_;
};

TEST_F(StoreScenes, FirstStartHasDefaultsAndTheThreeFirstLevels) {
    DataManager& store = Start();
    EXPECT_TRUE(Logged(Level::Warning, "Savegame file not found !"));
    EXPECT_EQ(store.CurrentGlobalData, WithFirstLevelsUnlocked(GlobalData{}));
    EXPECT_FALSE(store.DeletingData);
    // The result is the number of unlocked levels in the world less one, so the single unlocked
    // first level gives 0.
    for (int world = 0; world < 3; ++world) EXPECT_EQ(store.ReturnHighestLevelUnlocked(world), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // loading writes nothing
}

TEST_F(StoreScenes, SavedRecordLoadsWithTheFirstLevelsUnlockedAnyway) {
    GlobalData saved = FullRecord();
    // Stores the three first levels as locked, a state that loading must correct. Comparing the
    // whole record below also shows that loading alters nothing else.
    saved.LevelsLockState[0] = saved.LevelsLockState[240] = saved.LevelsLockState[480] = 0;
    // Save returns an error when it fails, so false means the file was written.
    ASSERT_FALSE(save_game::Save(SavePath(), saved));
    EXPECT_EQ(Start().CurrentGlobalData, WithFirstLevelsUnlocked(saved));
}

TEST_F(StoreScenes, OutOfRangeSelectionsReadAsZeroAndAreLogged) {
    // Builds a readable file by hand with two selections out of range and one ordinary value. The
    // 7 points must survive, which shows that a bad field is reset on its own and does not cost
    // the player the rest of the record.
    WriteText(SavePath(), DataEncrypter::Encrypt(DataEncrypter::Serialize(
                              R"({"SelectedCharacter":12,"LanguageIndex":9,"CurrencyPoints":7})")));
    DataManager& store = Start();
    EXPECT_EQ(store.CurrentGlobalData.SelectedCharacter, 0);
    EXPECT_EQ(store.CurrentGlobalData.LanguageIndex, 0);
    EXPECT_EQ(store.CurrentGlobalData.CurrencyPoints, 7);
    EXPECT_TRUE(Logged(Level::Warning, "SelectedCharacter"));
    EXPECT_TRUE(Logged(Level::Warning, "LanguageIndex"));
}

// One engine event and whether it should write the save; the name becomes part of the test's name.
struct Trigger {
    const char* name;
    std::function<void(engine::Engine&)> send;
    bool saves;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the bytes of the struct.
void PrintTo(const Trigger& trigger, std::ostream* out) { *out << trigger.name; }

// WithParamInterface adds only the parameter, as StoreScenes already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class StoreSaveTriggers : public StoreScenes, public ::testing::WithParamInterface<Trigger> {};

TEST_P(StoreSaveTriggers, SaveOnlyOnFocusLossPauseAndQuit) {
    DataManager& store = Start();
    // Makes the record differ from a fresh one, so the comparison below cannot be met by defaults.
    store.UpdateCurrencyPoints(250);
    GetParam().send(engine_);
    EXPECT_EQ(std::filesystem::exists(SavePath()), GetParam().saves);
    if (GetParam().saves) {
        EXPECT_EQ(Saved(), store.CurrentGlobalData);
    }

    // While a reset is under way nothing is written, whatever the event.
    std::filesystem::remove(SavePath());
    // The same event is sent again with only the mark changed. For the three events that saved a
    // moment ago, a file that stays absent shows that the mark stopped the write.
    store.DeletingData = true;
    GetParam().send(engine_);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// Focus and pause have opposite senses: losing focus is NotifyFocus(false), while pausing is
// NotifyPause(true). The opposite value of each is listed as well, to show that coming back does
// not save.
INSTANTIATE_TEST_SUITE_P(Events, StoreSaveTriggers,
                         ::testing::Values(Trigger{"FocusLost", [](auto& e) { e.NotifyFocus(false); }, true},
                                           Trigger{"FocusGained", [](auto& e) { e.NotifyFocus(true); },
                                                   false},
                                           Trigger{"Paused", [](auto& e) { e.NotifyPause(true); }, true},
                                           Trigger{"Resumed", [](auto& e) { e.NotifyPause(false); }, false},
                                           Trigger{"Quit", [](auto& e) { e.NotifyQuit(); }, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreScenes, OneStoreSurvivesSceneChangesAndDuplicatesRemoveThemselves) {
    DataManager* store = &Start();
    store->UpdateCurrencyPoints(77);  // not saved: a store that loaded again would lose it
    Load("Gameplay");
    EXPECT_EQ(DataManager::Instance(), store);
    // The menu's callback creates a second store. After its frames the pointer must still be the
    // first one, with exactly one DataManager left and the unsaved 77 points intact.
    Load("MainMenu");
    EXPECT_EQ(DataManager::Instance(), store);
    EXPECT_EQ(engine_.FindObjectsOfType<DataManager>().size(), 1u);
    EXPECT_EQ(store->ReturnCurrencyPoints(), 77);

    // The survivor must still receive engine events; had it lost them along with its first scene,
    // nothing would be written here.
    engine_.NotifyFocus(false);
    EXPECT_EQ(Saved().CurrencyPoints, 77);
}

// A reset has two halves. DeleteAllData removes the file and leaves DeletingData set, which holds
// back saves; InitDataManager later reloads on the same object and clears the mark.
TEST_F(StoreScenes, ResetDeletesTheFileAndKeepsTheSameStoreLive) {
    DataManager* store = &Start();
    store->UpdateCurrencyPoints(500);
    // A field of the store itself, set to something other than 0 so that the later check can tell
    // whether InitDataManager resets it.
    store->CurrentGameplayWorld = 2;
    engine_.NotifyPause(true);
    ASSERT_TRUE(std::filesystem::exists(SavePath()));

    store->DeleteAllData();
    store->DeleteAllData();  // a missing file is no error
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(Logged(Level::Error, ""));
    EXPECT_TRUE(store->DeletingData);
    // This event would normally save and so bring the deleted progress back from memory; the mark
    // has to prevent that.
    engine_.NotifyFocus(false);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    // The menu that follows finds the mark on the same live store and initialises it again.
    Load("MainMenu");
    ASSERT_EQ(DataManager::Instance(), store);
    ASSERT_TRUE(store->DeletingData);
    // With the file gone this loads defaults, so the 500 points and world 2 disappear without the
    // store being replaced.
    store->InitDataManager();
    EXPECT_FALSE(store->DeletingData);
    EXPECT_EQ(store->CurrentGameplayWorld, 0);
    EXPECT_EQ(store->CurrentGlobalData, WithFirstLevelsUnlocked(GlobalData{}));
    // Saving works again once the mark is cleared, and the new file holds the fresh record.
    engine_.NotifyFocus(false);
    EXPECT_EQ(Saved(), store->CurrentGlobalData);
}

class StoreUnreadableFile : public StoreScenes, public ::testing::WithParamInterface<BadFile> {};

// Contents that were read but do not decode are moved to another name, which frees the save's path
// for new progress. Compare StoreHostileSave, where the contents cannot be read and the path stays
// occupied.
TEST_P(StoreUnreadableFile, StartsFromDefaultsAndKeepsTheFileAside) {
    WriteText(SavePath(), GetParam().text);
    DataManager& store = Start();
    EXPECT_EQ(store.CurrentGlobalData, WithFirstLevelsUnlocked(GlobalData{}));
    EXPECT_TRUE(Logged(Level::Error, "cannot be loaded"));
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) aside.push_back(entry.path());
    // Exactly one entry means that the old file was renamed, not copied, and that starting wrote
    // neither a new save nor a temporary. It is fatal because aside[0] is used next.
    ASSERT_EQ(aside.size(), 1u);
    // Only the beginning of the name is fixed, since the ending may vary to keep several such
    // files apart.
    EXPECT_TRUE(aside[0].filename().string().starts_with("GameData_001.txt.unreadable"));
    EXPECT_EQ(ReadText(aside[0].string()), GetParam().text);

    // The next save writes a good file and leaves the player's old copy alone.
    store.UpdateCurrencyPoints(3);
    engine_.NotifyFocus(false);
    EXPECT_EQ(Saved(), store.CurrentGlobalData);
    EXPECT_EQ(ReadText(aside[0].string()), GetParam().text);
}

// The same list of bad files drives SaveGameUnreadable, which checks the loader's answer alone;
// here the store's reaction to it is checked.
INSTANTIATE_TEST_SUITE_P(Cases, StoreUnreadableFile, ::testing::ValuesIn(testing::BadSaveFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreScenes, FailedSaveIsLoggedAndKeepsThePreviousFile) {
    DataManager& store = Start();
    store.UpdateCurrencyPoints(5);
    // Puts a good file with 5 points in place, so that the failed attempt to store the next change
    // has something it could damage.
    engine_.NotifyFocus(false);
    store.UpdateCurrencyPoints(1);
    {
        // The XML declaration alone is longer than 16 bytes, so no save fits. The limit is
        // confined to this block, leaving the checks below to run without it.
        testing::FileSizeLimit diskFull(16);
        engine_.NotifyFocus(false);
        // The event can report a failure only through the log, while a direct call also returns
        // false.
        EXPECT_FALSE(store.SaveGlobalData());
    }
    EXPECT_TRUE(Logged(Level::Error, "not saved"));
    // The later change exists in memory only; the file still holds the 5 points of the last save
    // that succeeded.
    EXPECT_EQ(Saved().CurrencyPoints, 5);
}

// A save that is there but cannot be read: the player's record must survive the run untouched.
struct HostileSave {
    const char* name;
    // Puts the hostile thing at the save's path (a good save is already there); false: not possible here.
    std::function<bool(const std::string& save)> make;
    // Undoes what keeps the file from being read, when it is a passing condition.
    std::function<void(const std::string& save)> undo;
};

void PrintTo(const HostileSave& c, std::ostream* out) { *out << c.name; }

// Describes what sits at a path, in a form two calls can compare. It uses symlink_status, which
// does not follow links, so a link to /dev/zero is described by its target and never read; reading
// it would not end.
std::string Kind(const std::string& path) {
    namespace fs = std::filesystem;
    switch (fs::symlink_status(path).type()) {
        case fs::file_type::regular:
            return "file " + ReadText(path);
        case fs::file_type::symlink:
            return "symlink to " + fs::read_symlink(path).string();
        case fs::file_type::fifo:
            return "fifo";
        case fs::file_type::directory:
            return "directory";
        default:
            return "other";
    }
}

class StoreHostileSave : public StoreScenes, public ::testing::WithParamInterface<HostileSave> {};

// When the contents cannot be obtained, the store cannot know whether they are good. It therefore
// starts from defaults, leaves the path alone and blocks saving for the rest of the run.
TEST_P(StoreHostileSave, IsLeftAloneAndNeverWrittenOver) {
    ASSERT_FALSE(save_game::Save(SavePath(), FullRecord()));
    // The root user passes permission checks, so the case that relies on them is skipped there and
    // not failed.
    if (!GetParam().make(SavePath())) GTEST_SKIP() << "not possible for this user";
    const std::string before = Kind(SavePath());
    // Sorted because directory_iterator gives no fixed order. Comparing all names reveals a
    // temporary or a moved-aside copy that a look at the save's path alone would miss.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto namesBefore = listing();

    DataManager& store = Start();
    // Undone only after the start, so the file is readable again while the store still runs on
    // defaults. The block must hold all the same, or the next save would replace the player's
    // record with those defaults. A null undo is an empty std::function, and calling one throws,
    // hence the test.
    if (GetParam().undo) GetParam().undo(SavePath());
    EXPECT_EQ(store.CurrentGlobalData, WithFirstLevelsUnlocked(GlobalData{}));
    EXPECT_TRUE(Logged(Level::Error, "cannot be read"));
    EXPECT_TRUE(store.SavingBlocked());
    store.UpdateCurrencyPoints(40);
    // All three saving events are tried, then a direct call; the block has to hold on every route
    // to the file.
    engine_.NotifyFocus(false);
    engine_.NotifyPause(true);
    engine_.NotifyQuit();
    EXPECT_FALSE(store.SaveGlobalData());
    EXPECT_EQ(Kind(SavePath()), before);
    EXPECT_EQ(listing(), namesBefore);
    // Nor does the options' reset delete a file the player never saw (a FIFO or a device in its place
    // holds no save: that one goes).
    if (std::filesystem::is_regular_file(SavePath())) {
        // is_regular_file follows links, so the link to /proc/self/mem comes here along with the
        // oversized file and the one that lacked permission. The FIFO, the link to /dev/zero and
        // the directory do not.
        store.DeleteAllData();
        EXPECT_TRUE(Logged(Level::Error, "not deleted"));
        EXPECT_EQ(Kind(SavePath()), before);
        // Puts the mark back to its ordinary value, so that InitDataManager below acts as on a
        // normal start and not as the second half of a reset.
        store.DeletingData = false;
    }

    // Once the file can be read again, the next start has the player's record back.
    if (GetParam().undo) {
        // Stands in for the next start. The full record replaces the defaults and the 40 points
        // added to them, and the block is lifted because the read succeeded.
        store.InitDataManager();
        EXPECT_EQ(store.CurrentGlobalData, WithFirstLevelsUnlocked(FullRecord()));
        EXPECT_FALSE(store.SavingBlocked());
    }
}

// Only PermissionDenied has an undo, so it alone goes through the recovery at the end of the test.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreHostileSave,
    ::testing::Values(HostileSave{"PermissionDenied",
                                  [](const std::string& save) {
                                      return ::geteuid() != 0 && ::chmod(save.c_str(), 0) == 0;
                                  },
                                  [](const std::string& save) { ::chmod(save.c_str(), 0600); }},
                      HostileSave{"ReadError",
                                  [](const std::string& save) {
                                      std::filesystem::remove(save);
                                      // Reading there starts at address 0, which is not mapped in
                                      // an ordinary process, so the open succeeds and the read
                                      // fails.
                                      std::filesystem::create_symlink("/proc/self/mem",
                                                                      save);  // its first read fails
                                      return true;
                                  },
                                  nullptr},
                      HostileSave{"Fifo",
                                  [](const std::string& save) {
                                      std::filesystem::remove(save);
                                      // Opening a FIFO for reading normally waits for a writer,
                                      // and none ever comes here; a plain open would hang the
                                      // start.
                                      return ::mkfifo(save.c_str(), 0600) == 0;
                                  },
                                  nullptr},
                      HostileSave{"SymlinkToDevZero",
                                  [](const std::string& save) {
                                      std::filesystem::remove(save);
                                      // This source never reaches an end, so reading until end of
                                      // file would not finish.
                                      std::filesystem::create_symlink("/dev/zero", save);
                                      return true;
                                  },
                                  nullptr},
                      HostileSave{"Directory",
                                  [](const std::string& save) {
                                      std::filesystem::remove(save);
                                      return std::filesystem::create_directory(save);
                                  },
                                  nullptr},
                      HostileSave{"OverOneMegabyte",
                                  [](const std::string& save) {
                                      // A good save followed by a long run of white space, which decoding
                                      // would skip.
                                      WriteText(save, save_game::Encode(FullRecord()) +
                                                          std::string(save_file::kMaxFileBytes, ' '));
                                      // The padding alone equals the size limit, so the file
                                      // exceeds it by the length of the encoded save. Size is the
                                      // only thing against it, as the part in front is good.
                                      return true;
                                  },
                                  nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreScenes, AKilledSavesTemporaryGoesAtTheNextStart) {
    ASSERT_FALSE(save_game::Save(SavePath(), FullRecord()));
    const std::string leftover = SavePath() + ".tmp-Xy12zZ";
    WriteText(leftover, "half a save");
    // Removal goes by age, because a young temporary may belong to a save still being written; an
    // hour is enough to count as abandoned.
    std::filesystem::last_write_time(leftover,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    DataManager& store = Start();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(Logged(Level::Info, "Removed 1 temporary savegame file"));
    EXPECT_EQ(store.CurrentGlobalData, WithFirstLevelsUnlocked(FullRecord()));
}

// Blocked saving must not last for ever. A FIFO holds no record to protect, so the reset may
// remove it, and the following InitDataManager finds the path free and lifts the block.
TEST_F(StoreScenes, AResetAfterAnUnreadableStartSavesAgain) {
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
    DataManager& store = Start();
    ASSERT_TRUE(store.SavingBlocked());
    // The player asked for a fresh start: the thing in the save's place goes and saving resumes.
    store.DeleteAllData();
    store.InitDataManager();
    EXPECT_FALSE(store.SavingBlocked());
    store.UpdateCurrencyPoints(9);
    engine_.NotifyFocus(false);
    EXPECT_EQ(Saved().CurrencyPoints, 9);
}

// The store's rules, driven on a live store.
class StoreRules : public StoreScenes {
  protected:
    // The base set-up must come first, since Start() loads a scene that is registered there.
    void SetUp() override {
        StoreScenes::SetUp();
        store_ = &Start();
    }
    DataManager& store() { return *store_; }
    // Sets the position that the level updates work on; the store turns it into a flat index, so
    // world 2, level 17 becomes 2 * 240 + 17 = 497.
    void PlayAt(int world, int levelInWorld) {
        store().CurrentGameplayWorld = world;
        store().CurrentGameplayLevelIndex = levelInWorld;
    }
    // Not owned: the object belongs to the engine, which outlives each test body.
    DataManager* store_ = nullptr;
};

TEST_F(StoreRules, CompletingALevelUnlocksTheNextUpToTheFixedBound) {
    struct Case {
        int world, levelInWorld, unlocked;  // -1: nothing changes
    };
    // World 0, level 23 is index 23 and unlocks 24. World 1, level 239 is index 479 and unlocks
    // 480, the first of world 2, so the step crosses worlds. World 2, level 239 is index 719,
    // whose successor 720 is past the bound, so nothing changes.
    for (const Case c : {Case{0, 23, 24}, Case{0, 239, 240}, Case{1, 0, 241}, Case{1, 239, 480},
                         Case{2, 238, 719}, Case{2, 239, -1}}) {
        // Taken afresh for each case, because the unlocks add up from one case to the next.
        GlobalData expected = store().CurrentGlobalData;
        if (c.unlocked >= 0) expected.LevelsLockState[c.unlocked] = 1;
        PlayAt(c.world, c.levelInWorld);
        store().UpdateLevelLockState(1);
        EXPECT_EQ(store().CurrentGlobalData, expected) << "world " << c.world << " level " << c.levelInWorld;
        // The case without an unlock reads 719 instead, which the case before it has just opened;
        // it must still be 1.
        EXPECT_EQ(store().ReturnLevelLockState(c.unlocked < 0 ? 719 : c.unlocked), 1);
    }
}

TEST_F(StoreRules, StarsNeverGoDown) {
    struct Case {
        int first, second, kept;
    };
    int level = 0;
    for (const Case c : {Case{3, 2, 3}, Case{1, 2, 2}, Case{0, 0, 0}, Case{2, -1, 2}}) {
        // Each case gets a level of its own, starting at index 241, so stars kept by one case
        // cannot affect the next.
        PlayAt(1, ++level);
        store().UpdateLevelStarsData(c.first);
        // The lower value must be ignored, not stored: 3 then 2 stays 3, while 1 then 2 rises to
        // 2. A negative value counts as lower as well.
        store().UpdateLevelStarsData(c.second);
        EXPECT_EQ(store().ReturnLevelStarsData(240 + level), c.kept) << c.first << " then " << c.second;
    }
}

// The limit is tested on the old total, not on the sum. 999999999 is still below 1000000000, so 5
// is added in full and gives 1000000004; from there on nothing is added, and even -100 has no
// effect.
TEST_F(StoreRules, AdditionsAreCappedBeforeAddingIn64Bits) {
    struct Case {
        int32_t start, amount, result;
    };
    for (const Case c :
         {Case{999999999, 5, 1000000004}, Case{1000000004, -100, 1000000004}, Case{1000000000, 5, 1000000000},
          Case{100, -150, -50}, Case{999999999, INT_MAX, INT_MAX}, Case{INT_MIN, INT_MIN, INT_MIN}}) {
        // INT_MAX added to 999999999 would be 3147483646, more than an int32_t holds, so the
        // result stops at INT_MAX; INT_MIN twice stops at INT_MIN in the same way.
        store().CurrentGlobalData.CurrencyPoints = c.start;
        store().CurrentGlobalData.AchievementPoints = c.start;
        store().UpdateCurrencyPoints(c.amount);
        store().UpdateAchievementPoints(c.amount);
        EXPECT_EQ(store().ReturnCurrencyPoints(), c.result) << c.start << " + " << c.amount;
        EXPECT_EQ(store().ReturnAchievementPoints(), c.result) << c.start << " + " << c.amount;
    }
}

// The answer is the number of entries equal to 1 in the world, less one. With levels 0 and 5 open
// that is 2 - 1 = 1, not 5; with level 0 locked as well it is -1. States such as 2 or -1 are not
// counted.
TEST_F(StoreRules, HighestUnlockedLevelCountsOnes) {
    struct Case {
        int world;
        std::vector<std::pair<int, int>> states;  // level in world, lock state
        int highest;
    };
    const std::vector<Case> cases = {
        {0, {{1, 1}, {2, 1}}, 2},      // levels 0, 1 and 2
        {0, {{5, 1}}, 1},              // a gap counts, it is not the index
        {1, {{0, 0}}, -1},             // nothing unlocked
        {1, {{1, 2}, {2, -1}}, 0},     // only 1 means unlocked
        {2, {{239, 1}, {100, 1}}, 2},  // the world's own range only
    };
    for (const Case& c : cases) {
        auto& locks = store().CurrentGlobalData.LevelsLockState;
        locks.fill(0);
        locks[0] = locks[240] = locks[480] = 1;
        locks[240 * c.world + 240] = 1;  // the next world's first level never counts
        for (auto [level, state] : c.states) locks[240 * c.world + level] = state;
        EXPECT_EQ(store().ReturnHighestLevelUnlocked(c.world), c.highest) << "world " << c.world;
    }
}

// Each index is checked before anything is written, so the record must be unchanged after the
// exception. Unlocking from -2 aims at -1 and fails, and world 3, level 0 gives 720, one past the
// last level.
TEST_F(StoreRules, IndicesOutsideTheRecordThrowAndChangeNothing) {
    const std::vector<std::pair<const char*, std::function<void(DataManager&)>>> calls = {
        {"stars of 720", [](DataManager& s) { s.ReturnLevelStarsData(720); }},
        {"lock of -1", [](DataManager& s) { s.ReturnLevelLockState(-1); }},
        {"artefact 9", [](DataManager& s) { s.UpdateArtefactLockState(9, 1); }},
        {"character -1", [](DataManager& s) { s.UpdateCharacterLockState(-1, 1); }},
        {"character 9", [](DataManager& s) { s.ReturnCharacterLockState(9); }},
        {"world 3", [](DataManager& s) { s.ReturnHighestLevelUnlocked(3); }},
        {"world -1", [](DataManager& s) { s.ReturnHighestLevelUnlocked(-1); }},
        {"stars beyond world 3",
         [](DataManager& s) { s.CurrentGameplayWorld = 3, s.UpdateLevelStarsData(2); }},
        {"unlock from -2",
         [](DataManager& s) { s.CurrentGameplayLevelIndex = -2, s.UpdateLevelLockState(1); }},
    };
    const GlobalData before = store().CurrentGlobalData;
    for (const auto& [name, call] : calls) {
        // Two of the calls move the current world or level before they throw, so the position is
        // put back for each case.
        PlayAt(0, 0);
        EXPECT_THROW(call(store()), std::out_of_range) << name;
        EXPECT_EQ(store().CurrentGlobalData, before) << name;
    }
}

TEST_F(StoreRules, SimpleSettersAndGetters) {
    store().UpdateArtefactLockState(8, 1);
    store().UpdateCharacterLockState(3, 1);
    store().UpdateSelectedCharacter(3);
    EXPECT_EQ(store().ReturnArtefactLockState(8), 1);
    EXPECT_EQ(store().ReturnCharacterLockState(3), 1);
    EXPECT_EQ(store().CurrentGlobalData.SelectedCharacter, 3);
    PlayAt(2, 17);
    EXPECT_EQ(store().CurrentGlobalLevelIndex(), 497);
    EXPECT_EQ(GlobalLevelIndex(2, 0, 17), 497);
    // The middle argument counts groups of 24 levels within a world: 240 + 9 * 24 + 23 = 479, the
    // last level of world 1.
    EXPECT_EQ(GlobalLevelIndex(1, 9, 23), 479);
}

TEST_F(StoreScenes, PlatformGivesTheDataDirectoryAndReachability) {
    engine::PlatformOptions options;
    options.dataDirectory = dir_.File("private");
    options.reachability = engine::Reachability::ForceOffline;
    // Added before Start(), so that the store finds the platform's folder when it loads.
    engine_.AddService<engine::Platform>(options);
    // Replaces the folder given in SetUp. The save then turns up under the platform's "private"
    // folder, which this test does not create itself.
    DataManager::SetDataDirectory("");

    DataManager& store = Start();
    EXPECT_TRUE(Logged(Level::Warning, "Savegame file not found !"));
    store.UpdateCurrencyPoints(9);
    engine_.NotifyFocus(false);
    EXPECT_EQ(save_game::Load(dir_.File("private/GameData_001.txt")).record.CurrencyPoints, 9);
    EXPECT_FALSE(DataManager::IsConectedToInternet());
    // A check set by hand takes precedence over the platform's ForceOffline.
    DataManager::SetReachabilityCheck([] { return true; });
    EXPECT_TRUE(DataManager::IsConectedToInternet());
    // The check is static, so leaving it in place would carry it into later tests.
    DataManager::SetReachabilityCheck(nullptr);
}

TEST_F(StoreScenes, WithoutADataDirectoryNothingIsLoadedOrSaved) {
    DataManager::SetDataDirectory("");
    DataManager& store = Start();
    EXPECT_EQ(store.CurrentGlobalData, WithFirstLevelsUnlocked(GlobalData{}));
    EXPECT_TRUE(Logged(Level::Warning, "not loaded"));
    engine_.NotifyFocus(false);
    EXPECT_TRUE(Logged(Level::Warning, "not saved"));
    // A reset has to cope with having no path as well. The checks after it cover the two places
    // where a bare file name could end up: the working directory and the root.
    store.DeleteAllData();
    EXPECT_FALSE(std::filesystem::exists("GameData_001.txt"));
    EXPECT_FALSE(std::filesystem::exists("/GameData_001.txt"));
}

// Needs no engine and no store, as the functions are static. Clearing the check brings back the
// default answer, online, and leaves nothing behind for other tests.
TEST(DataManagerReachability, OnlineUnlessTheCheckSaysOtherwise) {
    EXPECT_TRUE(DataManager::IsConectedToInternet());
    DataManager::SetReachabilityCheck([] { return false; });
    EXPECT_FALSE(DataManager::IsConectedToInternet());
    DataManager::SetReachabilityCheck([] { return true; });
    EXPECT_TRUE(DataManager::IsConectedToInternet());
    DataManager::SetReachabilityCheck(nullptr);
    EXPECT_TRUE(DataManager::IsConectedToInternet());
}

}  // namespace
}  // namespace tapway
