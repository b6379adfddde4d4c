#pragma once
// A virtual X display of the test's own: Xvfb on the first free display number, DISPLAY pointing at it
// and SDL told to use X11, for as long as the object lives.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace engine::test_support {

class PrivateXvfb {
  public:
    // `screen` as Xvfb takes it, e.g. "640x480x24". started() is false with error() when it cannot run.
    explicit PrivateXvfb(const std::string& screen = "640x480x24") {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error_ = "no pipe";
            return;
        }
        // Xvfb writes the display number it took to the descriptor it is given.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string s = screen;
        // -noreset: by default the server starts over when its last client leaves, and a window opened
        // in that moment (the next engine of the same test) is refused.
        const char* argv[] = {"Xvfb",    "-displayfd", "3",   "-screen",  "0",
                              s.c_str(), "-nolisten",  "tcp", "-noreset", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid_ <= 0 || number.empty()) {
            error_ = "Xvfb did not start (is the xvfb package installed?)";
            return;
        }
        display_ = ":" + number;
        if (const char* d = std::getenv("DISPLAY")) oldDisplay_ = d, hadDisplay_ = true;
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = v, hadDriver_ = true;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~PrivateXvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (!started()) return;
        Restore("DISPLAY", hadDisplay_, oldDisplay_);
        Restore("SDL_VIDEODRIVER", hadDriver_, oldDriver_);
    }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool started() const { return !display_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

  private:
    static void Restore(const char* name, bool had, const std::string& value) {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    pid_t pid_ = -1;
    std::string display_, error_, oldDisplay_, oldDriver_;
    bool hadDisplay_ = false, hadDriver_ = false;
};

}  // namespace engine::test_support
