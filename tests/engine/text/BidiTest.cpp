#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/text/Bidi.h"
#include "engine/text/Utf8.h"

extern char** environ;

namespace engine::text {
namespace {

namespace fs = std::filesystem;

const char* const kPhrases[] = {
    "Level",
    "Tap to start",
    "المستوى",
    "المستوى 12",
    "المستوى 12 - Level",
    "لا يوجد اتصال بالإنترنت",
    "اضغط للبدء!",
    "(مرحبا) بك",
    "مَرْحَبًا",
    "یک بازی کوچک",
    "پیروزی چشمگیر",
    "ژاله گل کاشت",
    "سطح ۱۲ از ۲۴",
    "می‌خواهم بازی کنم",
    "الفصل 03/10",
    "+999999999 نقاط",
};

// The visual text FriBidi's own tool gives for one line, lam-alef fill removed.
std::string ReferenceVisual(const std::string& line) {
    const fs::path dir = fs::temp_directory_path() / ("bidi-ref-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "in.txt";
    const fs::path out = dir / "out.txt";
    std::ofstream(in) << line << '\n';

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> args = {"fribidi", "--nopad", "--nobreak", in.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "fribidi", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fs::remove_all(dir);
        ADD_FAILURE() << "cannot run fribidi (package libfribidi-bin)";
        return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::stringstream ss;
    ss << std::ifstream(out).rdbuf();
    fs::remove_all(dir);
    std::string text = ss.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::u32string chars = DecodeUtf8(text);
    std::erase(chars, U'\uFEFF');
    return EncodeUtf8(chars);
}

TEST(Bidi, MatchesFriBidiToolOnGamePhrases) {
    for (const char* phrase : kPhrases) {
        EXPECT_EQ(ToVisual(phrase), ReferenceVisual(phrase)) << phrase;
    }
}

TEST(Bidi, PureLeftToRightTextIsUnchanged) {
    for (const char* text : {"", "Level 7", "Tap to start\nand go", " +25", "a (b) [c] 3/10"}) {
        EXPECT_EQ(ToVisual(text), text);
        EXPECT_FALSE(HasRightToLeft(text));
    }
}

TEST(Bidi, FarsiYehTakesItsOwnFinalForm) {
    // "یک": yeh joins to keheh, so in visual order keheh (final) comes first, then yeh (initial).
    const std::u32string visual = DecodeUtf8(ToVisual("یک"));
    ASSERT_EQ(visual.size(), 2u);
    EXPECT_EQ(visual[0], U'\uFB8F');  // keheh final
    EXPECT_EQ(visual[1], U'\uFBFE');  // Farsi yeh initial
    // Standing alone at the end of a word, Farsi yeh takes its final form U+FBFD; after a
    // non-joining letter it is isolated U+FBFC; in "کی" it is final after keheh's initial.
    const std::u32string ki = DecodeUtf8(ToVisual("کی"));
    ASSERT_EQ(ki.size(), 2u);
    EXPECT_EQ(ki[0], U'\uFBFD');
    EXPECT_EQ(ki[1], U'\uFB90');
}

TEST(Bidi, FarsiLettersAllJoin) {
    // Each letter between two beh: every one of them must take its medial form.
    const struct {
        const char* letter;
        char32_t medial;
    } cases[] = {
        {"ی", U'\uFBFF'}, {"ک", U'\uFB91'}, {"پ", U'\uFB59'}, {"چ", U'\uFB7D'}, {"گ", U'\uFB95'},
    };
    for (const auto& c : cases) {
        const std::u32string visual = DecodeUtf8(ToVisual(std::string("ب") + c.letter + "ب"));
        ASSERT_EQ(visual.size(), 3u) << c.letter;
        EXPECT_EQ(visual[1], c.medial) << c.letter;
    }
    // Jeh only joins to the right: after beh it is final U+FB8B.
    const std::u32string jeh = DecodeUtf8(ToVisual("بژ"));
    ASSERT_EQ(jeh.size(), 2u);
    EXPECT_EQ(jeh[0], U'\uFB8B');
}

TEST(Bidi, LamAlefLeavesNoFillCharacter) {
    for (const char* text : {"لا", "الإنترنت", "سلام", "لا يوجد\nلا"}) {
        const std::u32string visual = DecodeUtf8(ToVisual(text));
        EXPECT_EQ(visual.find(U'\uFEFF'), std::u32string::npos) << text;
    }
    EXPECT_EQ(DecodeUtf8(ToVisual("لا")), U"\uFEFB");
}

TEST(Bidi, DigitsKeepTheirOrderInsideRightToLeftText) {
    const std::string visual = ToVisual("المستوى 12");
    EXPECT_EQ(visual.substr(0, 3), "12 ");
    const std::string mixed = ToVisual("المستوى 12 - Level");
    EXPECT_EQ(mixed.substr(0, 11), "Level - 12 ");
    EXPECT_NE(ToVisual("الفصل 03/10").find("03/10"), std::string::npos);
}

TEST(Bidi, ConvertsEachLineOnItsOwn) {
    const std::string first = "المستوى 12";
    const std::string second = "لا يوجد اتصال";
    EXPECT_EQ(ToVisual(first + "\n" + second), ToVisual(first) + "\n" + ToVisual(second));
    EXPECT_EQ(ToVisual(first + "\n\n" + second + "\n"), ToVisual(first) + "\n\n" + ToVisual(second) + "\n");
    EXPECT_EQ(ToVisual("Level\nالمستوى"), "Level\n" + ToVisual("المستوى"));
}

TEST(Bidi, DetectsRightToLeftLetters) {
    EXPECT_TRUE(HasRightToLeft("Level المستوى"));
    EXPECT_TRUE(HasRightToLeft("\uFEFB"));  // presentation forms count too
    EXPECT_TRUE(HasRightToLeft("یک"));
    EXPECT_FALSE(HasRightToLeft("12 - ۱۲"));  // digits, even Persian ones, are not letters
}

}  // namespace
}  // namespace engine::text
