#pragma once
// Every program answers --help (usage on stdout) and --version alike, both with exit status 0, and reads
// "--name=value" as "--name value".
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The arguments after the program's name, each "--name=value" given as "--name" and "value".
inline std::vector<std::string> ToolArguments(int argc, char** argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        out.push_back(arg.substr(0, equals));
        if (equals != std::string::npos) out.push_back(arg.substr(equals + 1));
    }
    return out;
}

}  // namespace tapway
