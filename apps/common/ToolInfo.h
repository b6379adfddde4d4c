#pragma once
// Every program answers --help (usage on stdout) and --version alike, both with exit status 0.
#include <cstdio>
#include <optional>
#include <string_view>

#include "game/core/BuildSettings.h"

namespace tapway {

// The exit status when an argument asks for help or the version; nothing when none does.
inline std::optional<int> AnswerInfoOption(int argc, char** argv, std::string_view program,
                                           std::string_view usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            const std::string_view version = settings::Version();
            std::printf("%.*s %.*s\n", int(program.size()), program.data(), int(version.size()),
                        version.data());
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace tapway
