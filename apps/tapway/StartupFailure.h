#pragma once
// A failure that stops the game before it plays (another game holds the data folder, no OpenGL 3.3
// window): one line on standard error, and a message box as well when nobody is at a terminal to read
// that line (a desktop launcher started the game) and the run has a display to show the box on.
#include <cstdio>
#include <functional>
#include <string>

namespace tapway {

class StartupFailure {
  public:
    using Box = std::function<void(const std::string& message)>;
    StartupFailure(bool fromTerminal, bool hasDisplay, Box box, std::FILE* err = stderr)
        : boxWanted_(!fromTerminal && hasDisplay), box_(std::move(box)), err_(err) {}
    // This process's terminal and SDL's message box.
    static StartupFailure ForThisProcess(bool hasDisplay);

    void Report(const std::string& message) const;

  private:
    bool boxWanted_;
    Box box_;
    std::FILE* err_;
};

}  // namespace tapway
