// Writes the game's chapter catalogues (3 worlds x 10 chapters x 24 levels) into a resource folder.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "apps/common/ToolInfo.h"
#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/tools/LevelCatalogue.h"

namespace {

// The folder comes from the running program's own path and not from the current directory:
// /opt/game/tapway-levelgen gives /opt/game/resources. Where the link cannot be read, argv0 is
// made absolute instead, which resolves a relative name against the current directory.
std::string DefaultOut(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / "resources").string();
}

constexpr std::string_view kUsage =
    "usage: tapway-levelgen [--out DIR]\n"
    "  writes DIR/Levels/World_0W/Chapter_CC.json (default DIR: resources next to this program)\n"
    "       tapway-levelgen --check FILE\n"
    "  reads a chapter file (such as a road exported from the generator's test scene) and lists it\n";

// Returns the status as well as printing, so main can end with "return Usage()". Status 2 means a
// wrong command line; 1 is kept for work that failed.
int Usage() {
    std::fputs(kUsage.data(), stderr);
    return 2;
}

// Reads a chapter file as the game does and lists its levels; 1 when the game would not load it.
int Check(const std::string& path) {
    // Filled by the loader when it returns nothing, and printed in that case alone.
    std::string error;
    const std::optional<tapway::ChapterCatalogue> chapter = tapway::LoadChapterCatalogueFile(path, &error);
    if (!chapter) {
        std::fprintf(stderr, "tapway-levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu levels\n", path.c_str(), chapter->levels.size());
    for (size_t i = 0; i < chapter->levels.size(); ++i) {
        // Levels are held from 0 and listed from 1, as the file's readers count them.
        const tapway::LevelLayout& l = chapter->levels[i];
        std::printf("  %2zu %s: %zu pieces, %zu waypoints, %zu jewels\n", i + 1, l.name.c_str(),
                    l.pieces.size(), l.waypoints.size(), l.jewels.size());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = tapway::AnswerInfoOption(argc, argv, "tapway-levelgen", kUsage)) return *status;
    std::string out;
    const std::vector<std::string> args = tapway::ToolArguments(argc, argv);
    // --check acts as soon as it is met: arguments after it are not looked at, and an --out before
    // it has no effect. A repeated --out keeps the last folder. Either option without its value
    // ends in the usage text.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (arg == "--check" && i + 1 < args.size())
            return Check(args[++i]);
        else
            return Usage();
    }
    // An empty value, as in "--out=", counts as no folder given and also selects the default.
    if (out.empty()) out = DefaultOut(argv[0]);
    std::string error;
    std::vector<tapway::WorldTapReport> report;
    if (!tapway::WriteGameCatalogue(out, &error, &report)) {
        std::fprintf(stderr, "tapway-levelgen: %s\n", error.c_str());
        return 1;
    }
    // The count is the product of the two catalogue constants, not a tally of files, so it holds
    // only because a failed write has already returned above.
    std::printf("tapway-levelgen: wrote %d chapter catalogues to %s\n",
                tapway::kCatalogueWorlds * tapway::kCatalogueChapters, out.c_str());
    // World numbers and waypoint indexes are stored from 0 and printed from 1, so index 4 reads as
    // waypoint 5. The arguments must stay in the order of the format's fields, since printf
    // matches them by position and each needs the type its field names.
    for (size_t w = 0; w < report.size(); ++w) {
        const tapway::WorldTapReport& r = report[w];
        std::printf(
            "  world %zu: closest taps %.2f s apart (%s, waypoint %d), narrowest tap window %.2f s "
            "(%s, waypoint %d)\n"
            "    narrowest late window %.2f s (%s, waypoint %d), narrowest early window %.2f s (%s, waypoint "
            "%d)\n"
            "    %d layouts refused for taps closer than %.1f s or jumps closer than %.2f; %d narrow pieces "
            "made "
            "plain after turns tighter than %.2f s\n",
            w + 1, double(r.worst.closestPair), r.closestLevel.c_str(), r.worst.closestPairIndex + 1,
            double(r.worst.narrowestWindow), r.narrowestLevel.c_str(), r.worst.narrowestWindowIndex + 1,
            double(r.worst.narrowestLate), r.narrowestLateLevel.c_str(), r.worst.narrowestLateIndex + 1,
            double(r.worst.narrowestEarly), r.narrowestEarlyLevel.c_str(), r.worst.narrowestEarlyIndex + 1,
            r.refusedLayouts, double(tapway::kMinTapSpacingSeconds), double(tapway::kMinJumpSpacing),
            r.widenedPieces, double(tapway::kPersonTapWindowSeconds));
    }
    return 0;
}
