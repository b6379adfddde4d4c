#pragma once
// Sets up the engine's services from the command line, registers the scenes and runs the frame loop.
#include "apps/tapway/Options.h"

namespace tapway {

const char* VersionText();
// Returns the process exit status.
int RunApp(const Options& options, const char* executablePath);

}  // namespace tapway
