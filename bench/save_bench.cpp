// Save and load of a full progress record: encoding alone and the whole trip through the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/GlobalData.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveGame.h"

namespace {

using namespace tapway;

// Every level is unlocked and the stars cycle through 0, 1, 2, 3, so the record exercises all star
// values and fills its lock arrays instead of leaving them at their defaults.
GlobalData FullRecord() {
    GlobalData record;
    record.CurrencyPoints = 123456789;
    record.AchievementPoints = 98765;
    for (int i = 0; i < GlobalData::kLevelCount; ++i) {
        record.AllLevelStars[i] = i % 4;
        record.LevelsLockState[i] = 1;
    }
    record.ArtefactsLockState.fill(1);
    record.CharatersLockState.fill(1);
    record.SelectedCharacter = 5;
    return record;
}

// mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
// holds the real name afterwards. Each call makes a new directory, which the caller has to remove.
std::string ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapway-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

void BM_EncodeFullRecord(benchmark::State& state) {
    const GlobalData record = FullRecord();
    for (auto _ : state) benchmark::DoNotOptimize(save_game::Encode(record));
}
BENCHMARK(BM_EncodeFullRecord)->Unit(benchmark::kMicrosecond);

void BM_DecodeFullRecord(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const std::string text = save_game::Encode(FullRecord());
    std::vector<std::string> notes;
    for (auto _ : state) benchmark::DoNotOptimize(save_game::Decode(text, notes));
}
BENCHMARK(BM_DecodeFullRecord)->Unit(benchmark::kMicrosecond);

// Includes the flush to disk, which depends on the file system more than on the code.
void BM_SaveFullRecordToDisk(benchmark::State& state) {
    const std::string dir = ScratchDirectory();
    const std::string path = save_file::PathIn(dir);
    const GlobalData record = FullRecord();
    for (auto _ : state) {
        // A true result from Save means failure. Every iteration writes the same path, so all but
        // the first find a file already there.
        if (save_game::Save(path, record)) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFullRecordToDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecordFromDisk(benchmark::State& state) {
    const std::string dir = ScratchDirectory();
    const std::string path = save_file::PathIn(dir);
    // One file serves all the loads, so after the first read the system's page cache usually
    // supplies it rather than the disk. If this save fails, the loop runs no iterations and the
    // directory is still removed.
    if (save_game::Save(path, FullRecord())) state.SkipWithError("save failed");
    for (auto _ : state) benchmark::DoNotOptimize(save_game::Load(path));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFullRecordFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
