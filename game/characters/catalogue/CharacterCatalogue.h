#pragma once
// The nine characters as data, one row each: the shop's settings (name, price, advertisement unlock),
// the power with its amount and badge, whether a companion runs along, and the figure's look. Code asks a
// row for these and never reads anything into a character's place in the table.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace tapway {

enum class CharacterRewardType : int32_t { DiamondsOnly = 0, With_3_ads = 1, With_5_ads = 2 };

// A character's power; the values are the ones the level flow has always used.
enum class CharacterPower : int32_t {
    None = 0,
    Diamonds_1,
    Diamonds_5,
    Diamonds_10,
    Slow_5,
    Slow_10,
    ExtraLife
};

struct CharacterEntry {
    std::string_view name;  // shown as it stands in every language
    int32_t price;          // diamonds
    CharacterRewardType rewardType;
    bool isLockedWithAds;       // the purchase confirmation offers advertisements for it
    std::string_view powerKey;  // text key of the power badge
    engine::Vec4 badgeColor;
    CharacterPower power;
    int32_t powerAmount;  // diamonds added per level, or how much slower it runs in percent
    bool companion;       // a companion follows it on the road
    int32_t look;         // which figure the looks build for it
};

inline constexpr int kCharacterCount = 9;

inline constexpr std::array<CharacterEntry, kCharacterCount> kCharacterCatalogue{{
    {"KIRO",
     100,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.none",
     {0.42f, 0.47f, 0.62f, 1},
     CharacterPower::None,
     0,
     false,
     0},
    {"BOLT",
     100,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.none",
     {0.42f, 0.47f, 0.62f, 1},
     CharacterPower::None,
     0,
     false,
     1},
    {"PINGO",
     100,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.none",
     {0.42f, 0.47f, 0.62f, 1},
     CharacterPower::None,
     0,
     false,
     2},
    {"PILOR",
     250,
     CharacterRewardType::With_3_ads,
     true,
     "characters.power.diamonds1",
     {0.2f, 0.62f, 0.9f, 1},
     CharacterPower::Diamonds_1,
     1,
     false,
     3},
    {"SIRAN",
     500,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.diamonds5",
     {0.2f, 0.55f, 0.85f, 1},
     CharacterPower::Diamonds_5,
     5,
     false,
     4},
    {"FENNA",
     900,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.diamonds10",
     {0.15f, 0.45f, 0.8f, 1},
     CharacterPower::Diamonds_10,
     10,
     false,
     5},
    {"TUVEN",
     600,
     CharacterRewardType::With_5_ads,
     true,
     "characters.power.slow5",
     {0.25f, 0.68f, 0.38f, 1},
     CharacterPower::Slow_5,
     5,
     false,
     6},
    {"NIVO",
     1000,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.slow10",
     {0.2f, 0.58f, 0.32f, 1},
     CharacterPower::Slow_10,
     10,
     false,
     7},
    {"ZEPHA",
     1500,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.extraLife",
     {0.88f, 0.3f, 0.38f, 1},
     CharacterPower::ExtraLife,
     1,
     true,
     8},
}};

using CharacterTable = std::span<const CharacterEntry>;

// The row of a character index; an index outside the table reads as the first character.
constexpr const CharacterEntry& CharacterRow(int characterIndex, CharacterTable table = kCharacterCatalogue) {
    return characterIndex >= 0 && size_t(characterIndex) < table.size() ? table[size_t(characterIndex)]
                                                                        : table[0];
}

constexpr bool IsDiamondsPower(CharacterPower p) {
    return p == CharacterPower::Diamonds_1 || p == CharacterPower::Diamonds_5 ||
           p == CharacterPower::Diamonds_10;
}
constexpr bool IsSlowPower(CharacterPower p) {
    return p == CharacterPower::Slow_5 || p == CharacterPower::Slow_10;
}

// Diamonds a power adds to every finished level.
constexpr int32_t DiamondsBonus(CharacterPower power, int32_t amount) {
    return IsDiamondsPower(power) ? amount : 0;
}
// The share of the speed a power takes off the run.
constexpr float SlowShare(CharacterPower power, int32_t amount) {
    return IsSlowPower(power) ? float(amount) / 100.0f : 0.0f;
}

// The characters of the first-start popup: button i offers character i.
inline constexpr std::array<int, 3> kFirstCharacterOffers{0, 1, 2};

}  // namespace tapway
