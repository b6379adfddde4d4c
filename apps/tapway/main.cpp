// tapway: the game's executable.
// SDL's main header renames main where the platform starts the program itself (Android, iOS, Windows).
#include <SDL_main.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/tapway/App.h"
#include "apps/tapway/Options.h"

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = tapway::ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "tapway: %s\nTry 'tapway --help'.\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tapway::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("tapway %s\n", tapway::VersionText());
        return 0;
    }
    return tapway::RunApp(*options, argv[0]);
}
