// tapway-save: reads and writes the game's save files with the build's pass phrase.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/ToolInfo.h"
#include "game/core/RecordJson.h"
#include "game/core/SaveError.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"

namespace {

using namespace tapway;

// Scripts can tell the two failures apart: 1 means that a file could not be read, decoded or
// written, 2 that the command line was wrong.
constexpr int kBadFile = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "usage: tapway-save decode FILE        print the record of a save file as JSON\n"
    "       tapway-save encode JSON_FILE OUT  write a save file from a JSON record\n"
    "       tapway-save check FILE         say whether a save file loads\n";

int Usage() {
    std::cerr << kUsage;
    return kBadUsage;
}

// Notes go to stderr, which keeps the JSON that decode prints on stdout clean for a pipe or a
// redirect.
void PrintNotes(std::string_view file, const std::vector<std::string>& notes) {
    for (const auto& note : notes) std::cerr << file << ": " << note << '\n';
}

// Loads a save file that must exist; prints why not and returns false when it cannot be loaded.
bool LoadExisting(const std::string& path, save_game::LoadResult& result) {
    // The result is filled in whatever the outcome, but its record is meant for use only after a
    // true return. Notes do not make a load fail: they are printed and the file still counts as
    // loaded.
    result = save_game::Load(path);
    switch (result.status) {
        case save_game::LoadResult::Status::Missing:
            std::cerr << path << ": no such file\n";
            return false;
        case save_game::LoadResult::Status::Unreadable:
            std::cerr << path << ": cannot be decoded: " << result.error << '\n';
            return false;
        case save_game::LoadResult::Status::NotRead:
            std::cerr << path << ": cannot be read: " << result.error << '\n';
            return false;
        case save_game::LoadResult::Status::Loaded:
            PrintNotes(path, result.notes);
            return true;
    }
    // Reached only if status holds a value outside the four cases above, which then counts as a
    // failed load.
    return false;
}

int Decode(const std::string& path) {
    save_game::LoadResult result;
    if (!LoadExisting(path, result)) return kBadFile;
    std::cout << WriteRecordJsonReadable(result.record);
    return 0;
}

// The verdict goes to stdout in both cases, while LoadExisting has already put the reason for a
// failure on stderr.
int Check(const std::string& path) {
    save_game::LoadResult result;
    if (!LoadExisting(path, result)) {
        std::cout << path << ": does not load\n";
        return kBadFile;
    }
    std::cout << path << ": loads\n";
    return 0;
}

// Goes through the whole JSON file before it touches outPath, so a bad input leaves an existing
// save there as it was.
int Encode(const std::string& jsonPath, const std::string& outPath) {
    GlobalData record;
    // Reading fails in two ways: a missing file gives an empty result, other errors arrive as
    // exceptions. The block covers the JSON parsing too.
    try {
        const auto json = save_file::Read(jsonPath);
        if (!json) {
            std::cerr << jsonPath << ": no such file\n";
            return kBadFile;
        }
        PrintNotes(jsonPath, ReadRecordJson(*json, record));
    } catch (const std::exception& error) {
        std::cerr << jsonPath << ": " << error.what() << '\n';
        return kBadFile;
    }
    // Save returns a message on failure and nothing on success, so a true condition here is the
    // error case.
    if (const auto error = save_game::Save(outPath, record)) {
        std::cerr << "tapway-save: " << *error << '\n';
        return kBadFile;
    }
    std::cout << outPath << ": written\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = AnswerInfoOption(argc, argv, "tapway-save", kUsage)) return *status;
    // Leaves out the program name, so args[0] is the command. Each command needs its exact number
    // of arguments; "decode" alone or with two files gets the usage text and status 2.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "decode") return Decode(args[1]);
    if (args.size() == 2 && args[0] == "check") return Check(args[1]);
    if (args.size() == 3 && args[0] == "encode") return Encode(args[1], args[2]);
    return Usage();
}
