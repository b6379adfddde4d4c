// Characters are rows of data: whatever order the catalogue takes, each character keeps its own power,
// its amount and its companion, because the rules read the row and never the place in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "game/characters/catalogue/CharacterCatalogue.h"
#include "game/core/GlobalData.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {
namespace {

struct Expected {
    CharacterPower power;
    int diamondsBonus;
    float slowShare;
    bool companion;
};

// Each character's power as the shop describes it, written out by name.
const std::map<std::string_view, Expected> kByName{
    {"KIRO", {CharacterPower::None, 0, 0, false}},
    {"BOLT", {CharacterPower::None, 0, 0, false}},
    {"PINGO", {CharacterPower::None, 0, 0, false}},
    {"PILOR", {CharacterPower::Diamonds_1, 1, 0, false}},
    {"SIRAN", {CharacterPower::Diamonds_5, 5, 0, false}},
    {"FENNA", {CharacterPower::Diamonds_10, 10, 0, false}},
    {"TUVEN", {CharacterPower::Slow_5, 0, 0.05f, false}},
    {"NIVO", {CharacterPower::Slow_10, 0, 0.1f, false}},
    {"ZEPHA", {CharacterPower::ExtraLife, 0, 0, true}},
};

TEST(CharacterCatalogue, AReorderedCatalogueKeepsEveryCharactersPower) {
    std::array<CharacterEntry, kCharacterCount> shuffled = kCharacterCatalogue;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 4, shuffled.end());
    ASSERT_NE(shuffled[0].name, kCharacterCatalogue[0].name) << "the fixture does move the rows";
    for (const CharacterTable table : {CharacterTable(kCharacterCatalogue), CharacterTable(shuffled)}) {
        for (int i = 0; i < int(table.size()); ++i) {
            const CharacterEntry& row = CharacterRow(i, table);
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(i));
            const auto expected = kByName.find(row.name);
            ASSERT_NE(expected, kByName.end());
            EXPECT_EQ(PlayerController::PowerOfCharacter(i, table), expected->second.power);
            EXPECT_EQ(DiamondsBonus(row.power, row.powerAmount), expected->second.diamondsBonus);
            EXPECT_FLOAT_EQ(SlowShare(row.power, row.powerAmount), expected->second.slowShare);
            EXPECT_EQ(row.companion, expected->second.companion);
        }
    }
}

TEST(CharacterCatalogue, OneCountForTheShopTheRulesAndTheSaveFile) {
    EXPECT_EQ(kCharacterCatalogue.size(), size_t(kCharacterCount));
    EXPECT_EQ(GlobalData::kCharacterCount, kCharacterCount);
    EXPECT_EQ(GlobalData{}.CharatersLockState.size(), kCharacterCatalogue.size());
    // An index outside the table reads as the first character, never past its end.
    EXPECT_EQ(CharacterRow(-1).name, kCharacterCatalogue[0].name);
    EXPECT_EQ(CharacterRow(kCharacterCount).name, kCharacterCatalogue[0].name);
}

}  // namespace
}  // namespace tapway
