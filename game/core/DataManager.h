#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/core/GlobalData.h"
#include "game/core/SaveFile.h"

namespace tapway {

// The progress store: the one live record of the player's progress, loaded when the first store
// wakes and saved when the application loses focus, is paused or quits.
class DataManager : public engine::Behaviour<DataManager>, public engine::PersistentSingleton<DataManager> {
  public:
    static constexpr std::string_view SavegameFileName = save_file::kSavegameFileName;

    GlobalData CurrentGlobalData;
    int32_t CurrentGameplayWorld = 0;
    int32_t CurrentGameplayChapter = 0;
    int32_t CurrentGameplayLevelIndex = 0;
    int32_t CurrentGameplayLevelLocalIndex = 0;
    int32_t MaxWorlds = kMaxWorlds;
    int32_t MaxChapters = kMaxChapters;
    int32_t MaxLevels = kMaxLevels;
    bool DeletingData = false;
    int32_t MainMenuStartPage = 0;

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void InitDataManager();
    void LoadGlobalData();
    // Returns false (and logs why) when the file could not be written, or when the file on disk could not
    // be read at the last load (it is then never written over); the previous file is kept.
    bool SaveGlobalData();
    bool SavingBlocked() const { return savingBlocked_; }
    // Deletes the save and blocks saving until the next InitDataManager; the store stays live. A regular file
    // this run could not read is never deleted.
    void DeleteAllData();

    // Index operations throw std::out_of_range for an index outside the record and change nothing.
    void UpdateLevelStarsData(int numberOfStars);
    int ReturnLevelStarsData(int levelIndex) const;
    void UpdateLevelLockState(int lockstate);
    int ReturnLevelLockState(int leveIndex) const;
    int ReturnHighestLevelUnlocked(int gameplayWorldSelected) const;
    void UpdateArtefactLockState(int artefactIndex, int lockstate);
    int ReturnArtefactLockState(int artefactIndex) const;
    void UpdateCharacterLockState(int characterIndex, int lockstate);
    int ReturnCharacterLockState(int characterIndex) const;
    void UpdateSelectedCharacter(int characterIndex);
    void UpdateAchievementPoints(int amount);
    int ReturnAchievementPoints() const;
    void UpdateCurrencyPoints(int amount);
    int ReturnCurrencyPoints() const;

    // The current level's position in the record's level arrays.
    int CurrentGlobalLevelIndex() const;

    // Asks the application's check if one is set, else the platform's reachability; online by default.
    static bool IsConectedToInternet();
    using ReachabilityCheck = bool (*)();
    static void SetReachabilityCheck(ReachabilityCheck check);

    // The platform's private data directory, unless the application or a test names another.
    // Empty when there is none: nothing is then loaded or saved.
    static void SetDataDirectory(std::string directory);
    static std::string DataDirectory();
    static std::string SaveFilePath();

  private:
    void SaveUnlessDeleting();
    bool savingBlocked_ = false;
};

}  // namespace tapway
