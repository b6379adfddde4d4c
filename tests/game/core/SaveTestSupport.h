#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DataEncrypter.h"
#include "game/core/GlobalData.h"
#include "game/core/RecordJson.h"
#include "game/core/SaveGame.h"
#include "tests/support/TempDir.h"

namespace tapway {
// Failures show a record as its JSON rather than as raw bytes.
inline void PrintTo(const GlobalData& record, std::ostream* out) { *out << WriteRecordJson(record); }
}  // namespace tapway

namespace tapway::testing {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// While it lives, no file of this process can grow past `bytes`: a write beyond fails with EFBIG, the
// way a full disk or a quota fails it, for root too.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// The names in `directory` that start with `prefix`, sorted.
inline std::vector<std::string> NamesStartingWith(const std::string& directory, std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A record in which every field differs from its default, with negative and large values.
inline GlobalData FullRecord() {
    GlobalData record;
    record.SoundValue = 0;
    record.LanguageIndex = 2;
    record.PlayedTutorial = 1;
    record.LegalTermsAccepted = 1;
    record.CurrencyPoints = 1000000004;
    record.AchievementPoints = -17;
    for (int i = 0; i < GlobalData::kLevelCount; ++i) {
        record.AllLevelStars[i] = i % 4;
        record.LevelsLockState[i] = (i * 7) % 3 == 0 ? 1 : 0;
    }
    for (int i = 0; i < GlobalData::kArtefactCount; ++i) record.ArtefactsLockState[i] = i % 2;
    for (int i = 0; i < GlobalData::kCharacterCount; ++i) record.CharatersLockState[i] = (i + 1) % 2;
    record.SelectedCharacter = 8;
    record.World_02_ADS_Complete = 3;
    record.World_03_ADS_Complete = 5;
    record.Character_03_ADS_Complete = 2;
    record.Character_06_ADS_Complete = 2147483647;
    return record;
}

// Save files that exist but fail one decoding layer each.
struct BadFile {
    const char* name;
    std::string text;
};

inline void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

inline std::vector<BadFile> BadSaveFiles() {
    const auto encrypted = [](std::string_view plain) { return DataEncrypter::Encrypt(plain); };
    // An 8-byte block whose last plaintext byte is 0 can never carry valid padding.
    const std::string badPadding =
        DataEncrypter::DecodeBase64(encrypted(std::string("abcdefg\0", 8))).substr(0, 8);
    const std::string full = save_game::Encode(FullRecord());
    return {
        {"Empty", ""},
        {"WhiteSpaceOnly", " \n"},
        {"NotBase64", "this is no save file!"},
        {"LengthNotAMultipleOf8", DataEncrypter::EncodeBase64("twelve bytes")},
        {"WrongPadding", DataEncrypter::EncodeBase64(badPadding)},
        {"WrongKey", save_game::Encode(GlobalData{}, "Another build's pass phrase")},
        {"NotXml", encrypted("{\"SoundValue\":0}")},
        {"WrongRootElement", encrypted("<?xml version=\"1.0\"?>\n<text>{}</text>")},
        {"NotJson", encrypted(DataEncrypter::Serialize("SoundValue=0"))},
        {"JsonNotAnObject", encrypted(DataEncrypter::Serialize("[0,1]"))},
        {"Truncated", full.substr(0, full.size() / 2)},
    };
}

}  // namespace tapway::testing
