// Writes every sound effect, footstep and music track of the game, plus a manifest, into a folder.
#include <cstdio>
#include <string>
#include <string_view>

#include "game/content/sounds/SoundSet.h"

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tapway-synth --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: tapway-synth --out DIR\n");
        return 2;
    }
    std::string error;
    if (!tapway::sounds::WriteAll(out, &error)) {
        std::fprintf(stderr, "tapway-synth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
