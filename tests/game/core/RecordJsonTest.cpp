/*
 * Pins down the JSON text of a record and how forgiving the reader is. Writer tests compare exact
 * text and read it back into a default record. Reader tests run a table of inputs over defaults: a
 * bad member inside a well-formed object costs only that member and yields a note, while text that
 * is not a JSON object at all throws SaveDecodeError.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/RecordJson.h"
#include "game/core/SaveError.h"
#include "tests/game/core/SaveTestSupport.h"

namespace tapway {
namespace {

// Builds the compact array text, so Zeros(3) gives "[0,0,0]" and Zeros(0) gives "[]".
std::string Zeros(int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += i == 0 ? "0" : ",0";
    return out + "]";
}

TEST(RecordJson, DefaultRecordIsCompactInDeclarationOrder) {
    // Member names, their order and the array lengths are all part of the expected text, so
    // renaming, moving or resizing a field in the writer breaks this test.
    const std::string expected = std::string("{\"SoundValue\":1,\"LanguageIndex\":0,\"PlayedTutorial\":0,") +
                                 "\"LegalTermsAccepted\":0,\"CurrencyPoints\":0,\"AchievementPoints\":0," +
                                 "\"AllLevelStars\":" + Zeros(720) + ",\"LevelsLockState\":" + Zeros(720) +
                                 ",\"ArtefactsLockState\":" + Zeros(9) +
                                 ",\"CharatersLockState\":" + Zeros(9) +
                                 ",\"SelectedCharacter\":0,\"World_02_ADS_Complete\":0,"
                                 "\"World_03_ADS_Complete\":0,\"Character_03_ADS_Complete\":0,"
                                 "\"Character_06_ADS_Complete\":0}";
    const std::string json = WriteRecordJson(GlobalData{});
    // The two ends are checked apart from the whole, which tells a fault there from one inside the
    // long runs of zeros.
    EXPECT_TRUE(json.starts_with(R"({"SoundValue":1,"LanguageIndex":0,"PlayedTutorial":0,)"));
    EXPECT_TRUE(json.ends_with(R"("Character_06_ADS_Complete":0})"));
    EXPECT_EQ(json, expected);
}

TEST(RecordJson, FullRecordRoundTripsAndWritesSignedNumbers) {
    const GlobalData full = testing::FullRecord();
    const std::string json = WriteRecordJson(full);
    // The numbers come from FullRecord: a negative one, the largest int32, and stars that follow i
    // % 4.
    EXPECT_NE(json.find(R"("AchievementPoints":-17,)"), std::string::npos);
    EXPECT_NE(json.find(R"("Character_06_ADS_Complete":2147483647})"), std::string::npos);
    EXPECT_NE(json.find(R"("AllLevelStars":[0,1,2,3,0,)"), std::string::npos);
    EXPECT_EQ(json.find_first_of(" \n\t"), std::string::npos);

    // Starts from defaults, and FullRecord differs from them in every field, so a field that the
    // writer or reader drops shows up as a difference.
    GlobalData read;
    EXPECT_TRUE(ReadRecordJson(json, read).empty());
    EXPECT_EQ(read, full);
}

TEST(RecordJson, ReadableFormReadsBackToTheSameRecord) {
    const GlobalData full = testing::FullRecord();
    GlobalData read;
    EXPECT_TRUE(ReadRecordJson(WriteRecordJsonReadable(full), read).empty());
    EXPECT_EQ(read, full);
}

// One input for the reader, with the record and the notes it must lead to.
struct ReadCase {
    const char* name;
    const char* json;
    std::function<void(GlobalData&)> expect;  // turns a default record into the expected one
    bool notes;                               // whether the reader must report something
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the struct's
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class RecordJsonRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RecordJsonRead, ReadsOverDefaults) {
    const ReadCase& c = GetParam();
    // Expected and read records both start from defaults, so `expect` sets just the fields that
    // the input may change.
    GlobalData expected;
    c.expect(expected);
    GlobalData read;
    const auto notes = ReadRecordJson(c.json, read);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(!notes.empty(), c.notes) << (notes.empty() ? "" : notes.front());
}

// A value of the wrong type, a fraction or a number outside int32 leaves the field's default, so
// 2147483648 is refused and 2147483647 kept. Inside an array, a bad element becomes 0 and its
// neighbours stay. Short arrays are filled with zeros and long ones cut, both with a note. Stars
// are clamped to 0..3, so [5,-2,3,1] reads as [3,0,3,1]. The last valid SelectedCharacter is 8 and
// the last LanguageIndex 3. 1e400 is beyond a double, yet the members after it must still load,
// and the same digits inside a string are plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordJsonRead,
    ::testing::Values(
        ReadCase{"EmptyObjectKeepsDefaults", "{}", [](GlobalData&) {}, false},
        ReadCase{"WhiteSpaceAndAnyOrder", "{ \"CurrencyPoints\" : 5 ,\n\t\"SoundValue\":0 }",
                 [](GlobalData& r) { r.CurrencyPoints = 5, r.SoundValue = 0; }, false},
        ReadCase{"UnknownMemberIgnored", R"({"Nope":[1,2],"PlayedTutorial":1})",
                 [](GlobalData& r) { r.PlayedTutorial = 1; }, false},
        ReadCase{"ShortArrayRestIsZero", R"({"LevelsLockState":[1,0,1]})",
                 [](GlobalData& r) { r.LevelsLockState[0] = r.LevelsLockState[2] = 1; }, true},
        ReadCase{"EmptyArray", R"({"ArtefactsLockState":[]})", [](GlobalData&) {}, true},
        ReadCase{"LongArrayCut", R"({"ArtefactsLockState":[1,1,1,1,1,1,1,1,1,1,1,1]})",
                 [](GlobalData& r) { r.ArtefactsLockState.fill(1); }, true},
        ReadCase{"TextForNumberIgnored", R"({"CurrencyPoints":"100","SoundValue":0})",
                 [](GlobalData& r) { r.SoundValue = 0; }, true},
        ReadCase{"FractionIgnored", R"({"CurrencyPoints":2.5})", [](GlobalData&) {}, true},
        ReadCase{"BooleanAndNullIgnored", R"({"PlayedTutorial":true,"SoundValue":null})", [](GlobalData&) {},
                 true},
        ReadCase{"BeyondInt32Ignored", R"({"CurrencyPoints":2147483648,"AchievementPoints":-2147483649})",
                 [](GlobalData&) {}, true},
        ReadCase{"Int32LimitsKept", R"({"CurrencyPoints":2147483647,"AchievementPoints":-2147483648})",
                 [](GlobalData& r) { r.CurrencyPoints = 2147483647, r.AchievementPoints = -2147483647 - 1; },
                 false},
        ReadCase{"BadArrayElementIsZero", R"({"CharatersLockState":[1,"x",1,1.5,1,1,1,1,1]})",
                 [](GlobalData& r) { r.CharatersLockState = {1, 0, 1, 0, 1, 1, 1, 1, 1}; }, true},
        ReadCase{"NumberForArrayIgnored", R"({"AllLevelStars":3})", [](GlobalData&) {}, true},
        ReadCase{"SelectedCharacterOutOfRange", R"({"SelectedCharacter":12})", [](GlobalData&) {}, true},
        ReadCase{"SelectedCharacterNegative", R"({"SelectedCharacter":-1})", [](GlobalData&) {}, true},
        ReadCase{"SelectedCharacterLast", R"({"SelectedCharacter":8})",
                 [](GlobalData& r) { r.SelectedCharacter = 8; }, false},
        ReadCase{"LanguageOutOfRange", R"({"LanguageIndex":7})", [](GlobalData&) {}, true},
        ReadCase{"BeyondDoubleIgnoredRestLoads",
                 R"({"CurrencyPoints":1e400,"SoundValue":0,"AchievementPoints":-1E+999})",
                 [](GlobalData& r) { r.SoundValue = 0; }, true},
        ReadCase{"BeyondDoubleInArrayIsZero", R"({"ArtefactsLockState":[1,1e400,1,1,1,1,1,1,1]})",
                 [](GlobalData& r) { r.ArtefactsLockState = {1, 0, 1, 1, 1, 1, 1, 1, 1}; }, true},
        ReadCase{"TinyFractionIgnored", R"({"CurrencyPoints":1e-400,"PlayedTutorial":1})",
                 [](GlobalData& r) { r.PlayedTutorial = 1; }, true},
        ReadCase{"HugeNumberTextInAStringUntouched", R"({"Nope":"1e400 \" 1e400","SoundValue":0})",
                 [](GlobalData& r) { r.SoundValue = 0; }, false},
        ReadCase{"LanguageLast", R"({"LanguageIndex":3})", [](GlobalData& r) { r.LanguageIndex = 3; }, false},
        ReadCase{
            "StarsClamped", R"({"AllLevelStars":[5,-2,3,1]})",
            [](GlobalData& r) { r.AllLevelStars[0] = 3, r.AllLevelStars[2] = 3, r.AllLevelStars[3] = 1; },
            true}),
    [](const auto& param) { return std::string(param.param.name); });

class RecordJsonReject : public ::testing::TestWithParam<const char*> {};

// Unlike a bad member, which gives a note, broken text or a root that is not an object must throw.
TEST_P(RecordJsonReject, NotAJsonObject) {
    GlobalData record = testing::FullRecord();
    EXPECT_THROW(ReadRecordJson(GetParam(), record), SaveDecodeError);
}

// The inputs with large numbers check that tolerance for 1e400 does not hide other errors: alone
// it is no object, without the closing brace the object is unfinished, and 1e40x is no number. The
// byte 0xFF can't occur in valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Cases, RecordJsonReject,
                         ::testing::Values("not json", "[1,2]", "42", "\"text\"", "{", "{\"SoundValue\":1}x",
                                           "1e400", "{\"SoundValue\":1e400", "{\"SoundValue\":1e40x}",
                                           "{\"SoundValue\":\"\xff\"}"));

}  // namespace
}  // namespace tapway
