/*
 * Tests the log file on a real file system: rotation at a size limit, and which paths it refuses
 * to open. The fixture gives a test its own temporary directory and silences the echo to stderr.
 * The tests open a log, write lines, close it, and then inspect the files left behind. The
 * logger's state is global, so teardown closes the file and turns the echo back on for whatever
 * runs next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

class LogFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tapway-log-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        engine::log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::log::CloseFile();
        engine::log::SetEchoToStderr(true);
        // With an error code, a failed cleanup doesn't throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    fs::path dir_;
};

TEST_F(LogFile, RotatesAtItsLimitKeepingOneOldCopy) {
    const fs::path log = dir_ / "tapway.log", old = dir_ / "tapway.1.log";
    EXPECT_EQ(engine::log::RotatedPath(log.string()), old.string());
    ASSERT_TRUE(engine::log::OpenFile(log.string(), nullptr, 500));
    // Sixty lines take at least 890 bytes, well past the limit of 500, so rotation is certain to
    // happen.
    for (int i = 0; i < 60; ++i) engine::log::Info("line ", i);
    engine::log::CloseFile();
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(log), 500u);
    EXPECT_LE(fs::file_size(old), 500u);
    // The newest line is in the current file, the one before its first line in the old copy.
    const std::string current = Text(log);
    EXPECT_NE(current.find("[info] line 59\n"), std::string::npos);
    const size_t at = current.find("line ") + 5;
    const int firstCurrent = std::stoi(current.substr(at));
    EXPECT_NE(Text(old).find("line " + std::to_string(firstCurrent - 1) + "\n"), std::string::npos);
    // Only two files: older copies are replaced, never piled up.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2);
}

TEST_F(LogFile, ABigLogFromAnEarlierRunRotatesAtTheFirstLine) {
    const fs::path log = dir_ / "tapway.log";
    // 2000 characters and a newline make 2001 bytes, already over the limit of 1000 before the
    // logger writes anything.
    std::ofstream(log) << std::string(2000, 'x') << '\n';
    ASSERT_TRUE(engine::log::OpenFile(log.string(), nullptr, 1000));
    engine::log::Warning("fresh");
    engine::log::CloseFile();
    // The earlier log moves over whole, without being cut to the limit.
    EXPECT_EQ(fs::file_size(dir_ / "tapway.1.log"), 2001u);
    EXPECT_NE(Text(log).find("[warning] fresh"), std::string::npos);
}

TEST_F(LogFile, RefusesWhatIsNotARegularFileWithoutFollowingOrWaiting) {
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "keep";
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*make)(const fs::path& at, const fs::path& victim);
    };
    const Case cases[] = {
        {"symlink to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
        {"symlink to nowhere",
         [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.string() + ".new", at); }},
        {"FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path log = dir_ / "tapway.log";
        // Clears what the previous case left, including a directory. A symlink is removed as such,
        // leaving the victim alone.
        fs::remove_all(log);
        c.make(log, victim);
        std::string error;
        EXPECT_FALSE(engine::log::OpenFile(log.string(), &error));
        EXPECT_NE(error.find("tapway.log"), std::string::npos) << error;
        engine::log::Error("goes nowhere but stderr");
    }
    EXPECT_EQ(Text(victim), "keep");
    // Opening through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(dir_ / "victim.txt.new"));
}

TEST_F(LogFile, ASymlinkAtTheOldCopysNameIsReplacedNotWrittenThrough) {
    const fs::path victim = dir_ / "victim.txt";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, dir_ / "tapway.1.log");
    ASSERT_TRUE(engine::log::OpenFile((dir_ / "tapway.log").string(), nullptr, 200));
    // Twenty lines take at least 290 bytes, more than the limit of 200, so the old copy's name is
    // needed.
    for (int i = 0; i < 20; ++i) engine::log::Info("line ", i);
    engine::log::CloseFile();
    EXPECT_EQ(Text(victim), "keep");
    // symlink_status looks at the entry itself; a link to a regular file would not pass.
    EXPECT_EQ(fs::symlink_status(dir_ / "tapway.1.log").type(), fs::file_type::regular);
}

}  // namespace
