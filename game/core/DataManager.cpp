/*
 * Keeps the player's record in memory, loads it from the save file when the store wakes and writes
 * it back when the app loses focus, pauses or quits. Awake claims the single instance and then
 * loads; the getters and updaters work on CurrentGlobalData alone, so a change reaches the disk
 * only with the next save. Two flags guard the file: DeletingData stops the automatic saves after
 * a reset, and savingBlocked_ stops every save after a file that could not be read. Levels of all
 * worlds share flat arrays, indexed world by world.
 */
#include "game/core/DataManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"

namespace tapway {
namespace {

constexpr int32_t kAdditionCap = 999999999;

// Static inside the function, so it exists from the first call, before any store wakes. Empty
// means no override.
std::string& DataDirectoryOverride() {
    static std::string directory;
    return directory;
}

DataManager::ReachabilityCheck& ReachabilityStorage() {
    static DataManager::ReachabilityCheck check = nullptr;
    return check;
}

// The test comes before the addition, so a value can end above the cap and then stays there.
void CappedAdd(int32_t& value, int amount) {
    if (value > kAdditionCap) return;
    // Summed in 64 bits because the result can leave the 32-bit range: 999999999 + 2147483647 is
    // 3147483646, which the clamp brings down to 2147483647.
    const int64_t sum = static_cast<int64_t>(value) + amount;
    value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Deduces constness from the array, so const getters and updaters share one bounds check. A bad
// index throws with `what` in the message instead of touching memory outside the array.
template <class Array>
auto& At(Array& array, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= array.size()) {
        throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " is out of range");
    }
    return array[static_cast<size_t>(index)];
}

}  // namespace

void DataManager::Awake() {
    if (!ClaimInstance(*this)) return;
    InitDataManager();
}

// Losing focus and pausing save too, since a system may end a paused app without a quit callback.
void DataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveUnlessDeleting();
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused) SaveUnlessDeleting();
}

void DataManager::OnApplicationQuit() { SaveUnlessDeleting(); }

// DeleteAllData leaves the record in memory, so without the DeletingData test the save at quit
// would bring the deleted file back.
void DataManager::SaveUnlessDeleting() {
    // A duplicate store waiting for its removal must not write over the live one's file.
    if (Instance() != this || DeletingData) return;
    SaveGlobalData();
}

void DataManager::InitDataManager() {
    DeletingData = false;
    CurrentGameplayWorld = 0;
    CurrentGameplayChapter = 0;
    CurrentGameplayLevelIndex = 0;
    CurrentGameplayLevelLocalIndex = 0;
    LoadGlobalData();
    // Exactly the first level of each of the three worlds, whatever the file said.
    const int perWorld = MaxChapters * MaxLevels;
    // Must follow LoadGlobalData, which replaces the whole record and would undo these three
    // writes.
    At(CurrentGlobalData.LevelsLockState, 0, "level") = 1;
    At(CurrentGlobalData.LevelsLockState, perWorld, "level") = 1;
    At(CurrentGlobalData.LevelsLockState, 2 * perWorld, "level") = 1;
}

void DataManager::LoadGlobalData() {
    // Starting from a fresh record means every outcome below except Loaded ends with default data.
    CurrentGlobalData = GlobalData{};
    savingBlocked_ = false;
    const std::string path = SaveFilePath();
    if (path.empty()) {
        engine::log::Warning("No data directory: the savegame file is not loaded");
        return;
    }
    // Left by a run that was killed while it saved; the save itself is whole.
    if (const int stale = save_file::RemoveStaleTemporaries(path, std::chrono::seconds(60)))
        engine::log::Info("Removed ", stale, " temporary savegame file(s) of an interrupted save");
    auto loaded = save_game::Load(path);
    switch (loaded.status) {
        case save_game::LoadResult::Status::Missing:
            engine::log::Warning("Savegame file not found !");
            break;
        case save_game::LoadResult::Status::Loaded:
            for (const auto& note : loaded.notes) engine::log::Warning("Savegame file: ", note);
            CurrentGlobalData = loaded.record;
            break;
        // The contents are bad, so saving stays enabled; moving the file aside first keeps the
        // next save from overwriting it.
        case save_game::LoadResult::Status::Unreadable:
            engine::log::Error("Savegame file ", path, " cannot be loaded (", loaded.error,
                               "); starting from a new record");
            if (const auto aside = save_file::MoveAside(path)) {
                engine::log::Error("The unreadable savegame file is kept as ", *aside);
            } else {
                engine::log::Error(
                    "The unreadable savegame file could not be moved aside; the next save replaces it");
            }
            break;
        case save_game::LoadResult::Status::NotRead:
            // It may be a good save behind a passing error (permissions, I/O, no descriptors left).
            engine::log::Error("Savegame file ", path, " cannot be read (", loaded.error,
                               "); playing on a new record and leaving the file as it is: nothing is "
                               "saved in this run");
            // Holds until the next LoadGlobalData: SaveGlobalData refuses to write and
            // DeleteAllData spares a regular file.
            savingBlocked_ = true;
            break;
    }
}

// Returns true only after the write succeeded; each refusal or failure is logged here, so the
// automatic saves can ignore the result.
bool DataManager::SaveGlobalData() {
    const std::string path = SaveFilePath();
    if (path.empty()) {
        engine::log::Warning("No data directory: the savegame file is not saved");
        return false;
    }
    if (savingBlocked_) {
        engine::log::Warning("Savegame file not saved: it could not be read at start and is kept as it is");
        return false;
    }
    if (const auto error = save_game::Save(path, CurrentGlobalData)) {
        engine::log::Error("Savegame file not saved, the previous one is kept: ", *error);
        return false;
    }
    engine::host::PersistUserFiles();
    return true;
}

void DataManager::DeleteAllData() {
    // Set before the path test, so automatic saves stop even when there is no file to delete.
    // InitDataManager clears it.
    DeletingData = true;
    const std::string path = SaveFilePath();
    if (path.empty()) return;
    // A file the player never saw (it may be a good save behind a passing error) is not the reset's to
    // destroy; a FIFO, folder or device in its place holds no save and goes.
    std::error_code ec;
    if (savingBlocked_ && std::filesystem::is_regular_file(path, ec)) {
        engine::log::Error("Savegame file ", path, " not deleted: it could not be read at start");
        return;
    }
    if (const auto error = save_file::Delete(path)) engine::log::Error("Savegame file: ", *error);
}

// The level index counts through the whole world, not one chapter. If a world had 3 chapters of 10
// levels, index 4 in world 1 would give 4 + 10 * 3 * 1 = 34.
int DataManager::CurrentGlobalLevelIndex() const {
    return CurrentGameplayLevelIndex + MaxLevels * MaxChapters * CurrentGameplayWorld;
}

// Keeps the best result: 1 star after a stored 2 leaves 2.
void DataManager::UpdateLevelStarsData(int numberOfStars) {
    auto& stars = At(CurrentGlobalData.AllLevelStars, CurrentGlobalLevelIndex(), "level");
    if (stars < numberOfStars) stars = numberOfStars;
}

int DataManager::ReturnLevelStarsData(int levelIndex) const {
    return At(CurrentGlobalData.AllLevelStars, levelIndex, "level");
}

// Acts on the level after the current one; the very last level has no successor and changes
// nothing.
void DataManager::UpdateLevelLockState(int lockstate) {
    const int next = CurrentGlobalLevelIndex() + 1;
    if (next < GlobalData::kLevelCount) At(CurrentGlobalData.LevelsLockState, next, "level") = lockstate;
}

int DataManager::ReturnLevelLockState(int leveIndex) const {
    return At(CurrentGlobalData.LevelsLockState, leveIndex, "level");
}

// Counts the entries equal to 1 and subtracts one, giving an index within the world: three
// unlocked levels give 2, none gives -1. This is the highest level only while the unlocked ones
// run without gaps from the first.
int DataManager::ReturnHighestLevelUnlocked(int gameplayWorldSelected) const {
    const int count = MaxChapters * MaxLevels;
    const int start = gameplayWorldSelected * MaxLevels * MaxChapters;
    const auto& locks = CurrentGlobalData.LevelsLockState;
    // Called only for the range check: the iterator arithmetic below has none, so both ends are
    // tested first.
    At(locks, start, "level");
    At(locks, start + count - 1, "level");
    return static_cast<int>(std::count(locks.begin() + start, locks.begin() + start + count, 1)) - 1;
}

void DataManager::UpdateArtefactLockState(int artefactIndex, int lockstate) {
    At(CurrentGlobalData.ArtefactsLockState, artefactIndex, "artefact") = lockstate;
}

int DataManager::ReturnArtefactLockState(int artefactIndex) const {
    return At(CurrentGlobalData.ArtefactsLockState, artefactIndex, "artefact");
}

void DataManager::UpdateCharacterLockState(int characterIndex, int lockstate) {
    At(CurrentGlobalData.CharatersLockState, characterIndex, "character") = lockstate;
}

int DataManager::ReturnCharacterLockState(int characterIndex) const {
    return At(CurrentGlobalData.CharatersLockState, characterIndex, "character");
}

void DataManager::UpdateSelectedCharacter(int characterIndex) {
    CurrentGlobalData.SelectedCharacter = characterIndex;
}

void DataManager::UpdateAchievementPoints(int amount) {
    CappedAdd(CurrentGlobalData.AchievementPoints, amount);
}

int DataManager::ReturnAchievementPoints() const { return CurrentGlobalData.AchievementPoints; }

// A negative amount subtracts: 50 with -20 becomes 30. Zero is no floor, so a caller that spends
// must compare the balance first.
void DataManager::UpdateCurrencyPoints(int amount) { CappedAdd(CurrentGlobalData.CurrencyPoints, amount); }

int DataManager::ReturnCurrencyPoints() const { return CurrentGlobalData.CurrencyPoints; }

// An installed check wins over the platform; with neither, the game counts as online.
bool DataManager::IsConectedToInternet() {
    if (const ReachabilityCheck check = ReachabilityStorage()) return check();
    if (engine::Platform* platform = engine::Platform::Get()) return platform->IsInternetReachable();
    return true;
}

// Passing null hands the question back to the platform.
void DataManager::SetReachabilityCheck(ReachabilityCheck check) { ReachabilityStorage() = check; }

// The path is rebuilt on each use, so a change applies from the next load, save or delete; an
// empty string removes the override.
void DataManager::SetDataDirectory(std::string directory) { DataDirectoryOverride() = std::move(directory); }

std::string DataManager::DataDirectory() {
    if (!DataDirectoryOverride().empty()) return DataDirectoryOverride();
    if (engine::Platform* platform = engine::Platform::Get()) return platform->DataDirectory();
    return {};
}

// An empty result means there is no data folder; loading, saving and deleting each test for it
// before touching the disk.
std::string DataManager::SaveFilePath() {
    const std::string directory = DataDirectory();
    return directory.empty() ? std::string() : save_file::PathIn(directory);
}

}  // namespace tapway
