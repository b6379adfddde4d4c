// Writes the game's chapter catalogues (3 worlds x 10 chapters x 24 levels) into a resource folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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
    if (!tapway::WriteGameCatalogue(out, &error)) {
        std::fprintf(stderr, "tapway-levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("tapway-levelgen: wrote %d chapter catalogues to %s\n",
                tapway::kCatalogueWorlds * tapway::kCatalogueChapters, out.c_str());
    return 0;
}
