/*
 * Prints a startup failure as one line and, when a box is wanted, hands the same message to the
 * box callback.
 */
#include "apps/tapway/StartupFailure.h"

#include "engine/platform/ErrorBox.h"

namespace tapway {

StartupFailure StartupFailure::ForThisProcess(bool hasDisplay) {
    return StartupFailure(engine::StartedFromTerminal(), hasDisplay, [](const std::string& message) {
        engine::ShowErrorBox("Tapway cannot start", message);
    });
}

void StartupFailure::Report(const std::string& message) const {
    std::fprintf(err_, "tapway: %s\n", message.c_str());
    std::fflush(err_);
    // An empty Box leaves just the line.
    if (boxWanted_ && box_) box_(message);
}

}  // namespace tapway
