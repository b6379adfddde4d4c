// Writes the game's chapter catalogues (3 worlds x 10 chapters x 24 levels) into a resource folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "apps/common/ToolInfo.h"
#include "game/tools/LevelCatalogue.h"

namespace {

std::string DefaultOut(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / "resources").string();
}

constexpr std::string_view kUsage =
    "usage: tapway-levelgen [--out DIR]\n"
    "  writes DIR/Levels/World_0W/Chapter_CC.json (default DIR: resources next to this program)\n";

int Usage() {
    std::fputs(kUsage.data(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = tapway::AnswerInfoOption(argc, argv, "tapway-levelgen", kUsage)) return *status;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return Usage();
    }
    if (out.empty()) out = DefaultOut(argv[0]);
    std::string error;
    std::vector<tapway::WorldTapReport> report;
    if (!tapway::WriteGameCatalogue(out, &error, &report)) {
        std::fprintf(stderr, "tapway-levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("tapway-levelgen: wrote %d chapter catalogues to %s\n",
                tapway::kCatalogueWorlds * tapway::kCatalogueChapters, out.c_str());
    for (size_t w = 0; w < report.size(); ++w) {
        const tapway::WorldTapReport& r = report[w];
        std::printf(
            "  world %zu: closest taps %.2f s apart (%s, waypoint %d), narrowest tap window %.2f s "
            "(%s, waypoint %d), %d layouts refused for taps closer than %.1f s or jumps closer than %.2f\n",
            w + 1, double(r.worst.closestPair), r.closestLevel.c_str(), r.worst.closestPairIndex + 1,
            double(r.worst.narrowestWindow), r.narrowestLevel.c_str(), r.worst.narrowestWindowIndex + 1,
            r.refusedLayouts, double(tapway::kMinTapSpacingSeconds), double(tapway::kMinJumpSpacing));
    }
    return 0;
}
