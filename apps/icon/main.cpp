// tapway-icon: writes the game's icon as PNG files of the given sizes (the build runs it).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/ToolInfo.h"
#include "game/content/icon/AppIcon.h"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

// Ends in a null because it views a whole literal, which lets main hand kUsage.data() to fputs; a
// view cut from a longer text would not do.
constexpr std::string_view kUsage =
    "usage: tapway-icon --out DIR SIZE...\n"
    "  writes DIR/SIZExSIZE.png for each size (16 to 1024 pixels)\n";

// Takes plain digits alone and leaves size untouched on failure. The four-character limit keeps v
// at 9999 or less, so the sum cannot overflow; "1024" passes, while "064" is refused for its
// leading zero.
bool ParseSize(std::string_view text, int& size) {
    if (text.empty() || text.size() > 4) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (text[0] == '0' || v < 16 || v > 1024) return false;
    size = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = tapway::AnswerInfoOption(argc, argv, "tapway-icon", kUsage)) return *status;
    std::string out;
    std::vector<int> sizes;
    const std::vector<std::string> args = tapway::ToolArguments(argc, argv);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        int size = 0;
        // A trailing --out with no value falls through to ParseSize, which refuses it, so it ends
        // in the usage text and status 2.
        if (arg == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (ParseSize(arg, size)) {
            sizes.push_back(size);
        } else {
            std::fputs(kUsage.data(), stderr);
            return 2;
        }
    }
    if (out.empty() || sizes.empty()) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    for (int size : sizes) {
        const auto pixels = tapway::PaintAppIcon(size);
        const std::string path = out + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        // The row stride is in bytes, four per pixel: 256 for size 64. The first failure ends the
        // run, and the files already written stay.
        if (!stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "tapway-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
