// Every text key the game's code names is in the tables: a misspelt key would show itself raw on screen.
// A key is a string literal whose first part is one of the tables' areas ("menu.", "failed.", ...); a
// literal ending in "_" or "." is the start of keys built at run time, and some key must start with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/localisation/LocalTables.h"

namespace tapway::localisation {
namespace {

namespace fs = std::filesystem;

struct KeyUse {
    std::string where;  // file:line
    std::string key;
};

// Reads the file line by line, so the number in "where" is the line the literal stands on. A
// literal counts only if its first part is in areas, which sorts out file names and the like. A
// file that does not open gives no uses.
std::vector<KeyUse> KeysUsedIn(const fs::path& file, const std::set<std::string>& areas) {
    // Both quotes belong to the pattern, so the whole literal has to be lower case letters,
    // digits, "_" and dots. The raw string needs its own delimiter "re" because the pattern itself
    // holds )" and would end a plain one early.
    static const std::regex literal(R"re("([a-z][a-z0-9_]*)\.([a-z0-9_.]*)")re");
    std::vector<KeyUse> out;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
            if (areas.count((*it)[1].str()))
                out.push_back({file.filename().string() + ":" + std::to_string(number),
                               (*it)[1].str() + "." + (*it)[2].str()});
    return out;
}

// The uses whose key no table has.
std::vector<KeyUse> MissingKeys(const std::vector<fs::path>& roots, const LanguageTable& table) {
    std::set<std::string> areas;
    // "menu.options" gives the area "menu". A key without a dot gives itself whole, as find then
    // returns npos.
    for (const std::string& key : table.keys) areas.insert(key.substr(0, key.find('.')));
    std::vector<KeyUse> missing;
    for (const fs::path& root : roots)
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (const KeyUse& use : KeysUsedIn(entry.path(), areas)) {
                // The pattern puts a dot in every key, so back() has a character to read.
                const bool prefix = use.key.back() == '_' || use.key.back() == '.';
                bool found = !prefix && table.Find(use.key);
                // rfind with position 0 tries only the start of the table's key, so this asks
                // whether any key begins with the prefix.
                for (size_t i = 0; prefix && !found && i < table.keys.size(); ++i)
                    found = table.keys[i].rfind(use.key, 0) == 0;
                if (!found) missing.push_back(use);
            }
        }
    return missing;
}

class TextKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* env = std::getenv("TAPWAY_RESOURCES")) engine::Resources::SetRoot(env);
        ResetTables();
    }
    void TearDown() override { ResetTables(); }
};

TEST_F(TextKeys, EveryKeyTheCodeNamesIsInEveryTable) {
    const char* source = std::getenv("TAPWAY_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::vector<fs::path> roots{fs::path(source) / "game", fs::path(source) / "apps"};
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageTable& table = Table(language);
        // An empty table has no areas, so no literal would count as a key and the loop below would
        // pass without checking anything.
        ASSERT_FALSE(table.keys.empty()) << kLanguageCodes[size_t(language)];
        for (const KeyUse& use : MissingKeys(roots, table))
            ADD_FAILURE() << use.where << ": \"" << use.key << "\" is in no "
                          << kLanguageCodes[size_t(language)] << " text";
    }
}

TEST_F(TextKeys, AMisspeltKeyOrAnUnknownKeyStartIsFoundAndOtherStringsAreNot) {
    const fs::path dir = fs::temp_directory_path() / ("tapway-keys-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // scanned. Of the last line's strings, "texts/en.json" fails the pattern at its slash, and
    // "tapway.log" fits it but "tapway" is not an area.
    std::ofstream(dir / "Screen.cpp") << "Label(panel, \"Title\", \"menu.options\", 96);\n"
                                      << "Localise(text, \"menu.optoins\");\n"
                                      << "Label(panel, \"Name\", \"menu.world_name_\" + n, 52);\n"
                                      << "Label(panel, \"Name\", \"menu.nothing_like_this_\" + n, 52);\n"
                                      << "Open(\"texts/en.json\"); Log(\"tapway.log\");\n";
    const std::vector<KeyUse> missing = MissingKeys({dir}, Table(0));
    fs::remove_all(dir);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].key, "menu.optoins");
    EXPECT_EQ(missing[0].where, "Screen.cpp:2");
    EXPECT_EQ(missing[1].key, "menu.nothing_like_this_");
}

}  // namespace
}  // namespace tapway::localisation
