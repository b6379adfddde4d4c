// Writes the game's chapter catalogues (3 worlds x 10 chapters x 24 levels) into a resource folder.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "game/gameplay/levels/LevelLayoutJson.h"
#include "game/tools/LevelCatalogue.h"

namespace {

std::string DefaultOut(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / "resources").string();
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: tapway-levelgen [--out DIR]\n"
        "  writes DIR/Levels/World_0W/Chapter_CC.json (default DIR: resources next to this program)\n"
        "       tapway-levelgen --check FILE\n"
        "  reads a chapter file (such as a road exported from the generator's test scene) and lists it\n");
    return 2;
}

// Reads a chapter file as the game does and lists its levels; 1 when the game would not load it.
int Check(const std::string& path) {
    std::string error;
    const std::optional<tapway::ChapterCatalogue> chapter = tapway::LoadChapterCatalogueFile(path, &error);
    if (!chapter) {
        std::fprintf(stderr, "tapway-levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu levels\n", path.c_str(), chapter->levels.size());
    for (size_t i = 0; i < chapter->levels.size(); ++i) {
        const tapway::LevelLayout& l = chapter->levels[i];
        std::printf("  %2zu %s: %zu pieces, %zu waypoints, %zu jewels\n", i + 1, l.name.c_str(),
                    l.pieces.size(), l.waypoints.size(), l.jewels.size());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--check" && i + 1 < argc)
            return Check(argv[++i]);
        else if (arg == "--help" || arg == "-h")
            return Usage(), 0;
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
