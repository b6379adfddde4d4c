// Save files must match what the openssl command line makes from the same pass phrase, byte for byte.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "game/core/BuildSettings.h"
#include "game/core/DataEncrypter.h"
#include "game/core/RecordJson.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"
#include "tests/game/core/SaveTestSupport.h"

// Checks the exchange between the game's save code and the openssl command in both directions. The
// fixture puts the pass phrase into a file in its own temporary folder, and its helpers run shell
// pipelines over files there, taking and returning plain text. The tests then compare that text
// with what DataEncrypter and save_game make of the same record. Where no openssl command is
// installed, the tests are skipped.
extern char** environ;

namespace tapway {
namespace {

using testing::FullRecord;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// The key is derived by openssl from the pass-phrase file, so neither appears in a logged command line.
constexpr const char* kKeyFromPhraseFile = "key=$(openssl dgst -md5 -r < \"$1\" | cut -c1-32) && ";

// Runs a fixed shell script with file names as its positional arguments; returns the exit status.
int RunScript(const std::string& script, const std::vector<std::string>& args) {
    // With "sh -c script", the next argument becomes $0, so the second "sh" fills that place and
    // args start at $1.
    std::vector<std::string> all = {"sh", "-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn has
    // returned.
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A shell ended by a signal has no exit status and gives -1, the same as a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OpensslInterchange : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from SetUp at once, and gtest then leaves out the test body.
        if (RunScript("command -v openssl >/dev/null", {}) != 0) GTEST_SKIP() << "no openssl command";
        WriteText(phraseFile_, settings::HashKey());
        ::chmod(phraseFile_.c_str(), 0600);
    }

    // What openssl writes for a plaintext file, as one line of Base64 or wrapped in lines.
    std::string OpensslSave(const std::string& plainText, bool oneLine = true) {
        const std::string plain = dir_.File("plain.xml");
        const std::string out = dir_.File("openssl.txt");
        WriteText(plain, plainText);
        // The 32 hex digits of the MD5 are 16 bytes, the key size of two-key triple DES. ECB takes
        // no initialisation vector, so -K is enough.
        const std::string script = std::string(kKeyFromPhraseFile) +
                                   "openssl enc -des-ede-ecb -K \"$key\" -in \"$2\" | openssl base64" +
                                   (oneLine ? " -A" : "") + " > \"$3\"";
        EXPECT_EQ(RunScript(script, {phraseFile_, plain, out}), 0);
        return ReadText(out);
    }

    std::string OpensslOpen(const std::string& saveText) {
        const std::string save = dir_.File("ours.txt");
        const std::string out = dir_.File("opened.xml");
        WriteText(save, saveText);
        const std::string script =
            std::string(kKeyFromPhraseFile) +
            "openssl base64 -d -A < \"$2\" | openssl enc -d -des-ede-ecb -K \"$key\" > \"$3\"";
        EXPECT_EQ(RunScript(script, {phraseFile_, save, out}), 0);
        return ReadText(out);
    }

    TempDir dir_;
    // Initialised through dir_, so dir_ must stay declared above it.
    std::string phraseFile_ = dir_.File("phrase");
};

TEST_F(OpensslInterchange, OurFileEqualsOpensslsByteForByte) {
    for (const GlobalData& record : {GlobalData{}, FullRecord()}) {
        std::string expected = OpensslSave(DataEncrypter::Serialize(WriteRecordJson(record)));
        // Encode ends without a line break, so one that openssl adds is dropped before comparing.
        if (expected.ends_with('\n')) expected.pop_back();
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(save_game::Encode(record), expected);
    }
}

TEST_F(OpensslInterchange, OpensslOpensOurFile) {
    const std::string path = save_file::PathIn(dir_.path());
    ASSERT_FALSE(save_game::Save(path, FullRecord()));
    EXPECT_EQ(OpensslOpen(ReadText(path)), DataEncrypter::Serialize(WriteRecordJson(FullRecord())));
}

TEST_F(OpensslInterchange, WeLoadAFileOpensslMade) {
    // Spaces, line breaks, a two-element array and an unknown member make this unlike our own
    // output, yet it must load.
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<string>{ \"CurrencyPoints\": 42,\n"
        "  \"LevelsLockState\": [1, 1], \"FromAnotherBuild\": true }</string>";
    GlobalData expected;
    expected.CurrencyPoints = 42;
    expected.LevelsLockState[0] = expected.LevelsLockState[1] = 1;

    const std::string path = save_file::PathIn(dir_.path());
    // Covers Base64 both on one line and wrapped.
    for (bool oneLine : {true, false}) {
        WriteText(path, OpensslSave(document, oneLine));
        const auto loaded = save_game::Load(path);
        ASSERT_EQ(loaded.status, save_game::LoadResult::Status::Loaded) << loaded.error;
        EXPECT_EQ(loaded.record, expected);
    }
}

}  // namespace
}  // namespace tapway
