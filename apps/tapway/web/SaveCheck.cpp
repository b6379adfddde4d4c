// The page asks the game whether a file it is given to import is one of its saves before it takes
// the place of the player's progress.
#include <emscripten.h>

#include <string>

#include "game/core/SaveGame.h"

// Empty when the file at `path` decodes and reads as a save; otherwise why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapway_check_save(const char* path) {
    static std::string reason;
    const tapway::save_game::LoadResult result = tapway::save_game::Load(path);
    using Status = tapway::save_game::LoadResult::Status;
    switch (result.status) {
        case Status::Loaded:
            reason.clear();
            break;
        case Status::Missing:
            reason = "the file is gone";
            break;
        case Status::Unreadable:
            reason = result.error;
            break;
        case Status::NotRead:
            reason = result.error;
            break;
    }
    return reason.c_str();
}
