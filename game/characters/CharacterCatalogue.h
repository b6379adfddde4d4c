#pragma once
// The shop's settings for the nine characters in one table: names, prices, advertisement unlocks and the
// power each one carries, and which characters the first-start popup offers.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace tapway {

enum class CharacterRewardType : int32_t { DiamondsOnly = 0, With_3_ads = 1, With_5_ads = 2 };

struct CharacterEntry {
    std::string_view name;  // shown as it stands in every language
    int32_t price;          // diamonds
    CharacterRewardType rewardType;
    bool isLockedWithAds;       // the purchase confirmation offers advertisements for it
    std::string_view powerKey;  // text key of the power badge
    engine::Vec4 badgeColor;
};

inline constexpr int kCharacterCount = 9;

inline constexpr std::array<CharacterEntry, kCharacterCount> kCharacterCatalogue{{
    {"KIRO",
     100,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.none",
     {0.42f, 0.47f, 0.62f, 1}},
    {"BOLT",
     100,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.none",
     {0.42f, 0.47f, 0.62f, 1}},
    {"PINGO",
     100,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.none",
     {0.42f, 0.47f, 0.62f, 1}},
    {"PILOR",
     250,
     CharacterRewardType::With_3_ads,
     true,
     "characters.power.diamonds1",
     {0.2f, 0.62f, 0.9f, 1}},
    {"SIRAN",
     500,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.diamonds5",
     {0.2f, 0.55f, 0.85f, 1}},
    {"FENNA",
     900,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.diamonds10",
     {0.15f, 0.45f, 0.8f, 1}},
    {"TUVEN", 600, CharacterRewardType::With_5_ads, true, "characters.power.slow5", {0.25f, 0.68f, 0.38f, 1}},
    {"NIVO",
     1000,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.slow10",
     {0.2f, 0.58f, 0.32f, 1}},
    {"ZEPHA",
     1500,
     CharacterRewardType::DiamondsOnly,
     false,
     "characters.power.extraLife",
     {0.88f, 0.3f, 0.38f, 1}},
}};

// The characters of the first-start popup: button i offers character i.
inline constexpr std::array<int, 3> kFirstCharacterOffers{0, 1, 2};

}  // namespace tapway
