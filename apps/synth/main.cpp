// Writes every sound effect, footstep and music track of the game, plus a manifest, into a folder.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/ToolInfo.h"
#include "game/content/sounds/SoundSet.h"

namespace {
constexpr std::string_view kUsage =
    "usage: tapway-synth --out DIR\n  writes the game's sound effects, footsteps, music and a manifest into "
    "DIR\n";
}  // namespace

int main(int argc, char** argv) {
    if (const auto status = tapway::AnswerInfoOption(argc, argv, "tapway-synth", kUsage)) return *status;
    std::string out;
    const std::vector<std::string> args = tapway::ToolArguments(argc, argv);
    // The sole argument taken is --out with a value, and the last one given wins; a stray word or
    // an --out at the end of the line gives status 2.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            std::fputs(kUsage.data(), stderr);
            return 2;
        }
    }
    // Reached with no arguments at all and also with "--out=", whose value is empty. There is no
    // default folder.
    if (out.empty()) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    std::string error;
    // Status 1 tells a build script that writing failed, as against 2 for a wrong command line.
    if (!tapway::sounds::WriteAll(out, &error)) {
        std::fprintf(stderr, "tapway-synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
