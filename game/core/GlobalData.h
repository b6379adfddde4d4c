#pragma once

#include <array>
#include <cstdint>

#include "game/characters/catalogue/CharacterCatalogue.h"

namespace tapway {

// The progress record: everything that outlives a run. Fields are saved in this order.
struct GlobalData {
    static constexpr int kLevelCount = 720;
    static constexpr int kArtefactCount = 9;
    static constexpr int kCharacterCount = ::tapway::kCharacterCount;  // one per catalogue row
    static constexpr int kLanguageCount = 4;
    static constexpr int kMaxStars = 3;

    int32_t SoundValue = 1;
    int32_t LanguageIndex = 0;
    int32_t PlayedTutorial = 0;
    int32_t LegalTermsAccepted = 0;
    int32_t CurrencyPoints = 0;
    int32_t AchievementPoints = 0;
    std::array<int32_t, kLevelCount> AllLevelStars{};
    std::array<int32_t, kLevelCount> LevelsLockState{};
    std::array<int32_t, kArtefactCount> ArtefactsLockState{};
    std::array<int32_t, kCharacterCount> CharatersLockState{};
    int32_t SelectedCharacter = 0;
    int32_t World_02_ADS_Complete = 0;
    int32_t World_03_ADS_Complete = 0;
    int32_t Character_03_ADS_Complete = 0;
    int32_t Character_06_ADS_Complete = 0;

    bool operator==(const GlobalData&) const = default;
};

// Calls visit(name, field) for every field of the record, in declaration order.
template <class Record, class Visit>
void VisitFields(Record& r, Visit&& visit) {
    visit("SoundValue", r.SoundValue);
    visit("LanguageIndex", r.LanguageIndex);
    visit("PlayedTutorial", r.PlayedTutorial);
    visit("LegalTermsAccepted", r.LegalTermsAccepted);
    visit("CurrencyPoints", r.CurrencyPoints);
    visit("AchievementPoints", r.AchievementPoints);
    visit("AllLevelStars", r.AllLevelStars);
    visit("LevelsLockState", r.LevelsLockState);
    visit("ArtefactsLockState", r.ArtefactsLockState);
    visit("CharatersLockState", r.CharatersLockState);
    visit("SelectedCharacter", r.SelectedCharacter);
    visit("World_02_ADS_Complete", r.World_02_ADS_Complete);
    visit("World_03_ADS_Complete", r.World_03_ADS_Complete);
    visit("Character_03_ADS_Complete", r.Character_03_ADS_Complete);
    visit("Character_06_ADS_Complete", r.Character_06_ADS_Complete);
}

// Sizes of the level grid; the record's level arrays hold MaxWorlds x MaxChapters x MaxLevels entries.
inline constexpr int32_t kMaxWorlds = 3;
inline constexpr int32_t kMaxChapters = 10;
inline constexpr int32_t kMaxLevels = 24;

// Position of a level in the record's level arrays; all arguments 0-based.
constexpr int32_t GlobalLevelIndex(int32_t world, int32_t chapter, int32_t levelInChapter) {
    return world * kMaxChapters * kMaxLevels + chapter * kMaxLevels + levelInChapter;
}

}  // namespace tapway
