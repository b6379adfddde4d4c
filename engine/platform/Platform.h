#pragma once
// Application and device services: private data directory, reachability, web addresses,
// vibration, screen sleep, target frame rate, platform name and quitting.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Service.h"
#include "engine/platform/Files.h"

namespace engine {

enum class Reachability { Auto, ForceOnline, ForceOffline };

struct PlatformOptions {
    std::string dataDirectory;  // empty: the per-user preference folder
    Reachability reachability = Reachability::Auto;
    bool hasDisplay = false;  // screen sleep and URL opening need a desktop
};

class Platform : public Service {
  public:
    explicit Platform(PlatformOptions options);
    static Platform* Get();

    // Created on first use; empty when no folder can be made (saving then fails with a logged error).
    const std::string& DataDirectory() const { return dataDirectory_; }
    bool IsInternetReachable();
    // Opens an http(s) address in the system browser, never through a shell; false (and logged) otherwise.
    bool OpenURL(const std::string& url);
    void Vibrate();
    void SetScreenSleep(bool allowSleep);
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int targetFrameRate() const { return targetFrameRate_; }
    std::string PlatformName() const;
    void Quit();

    // Tests and headless runs can watch what would have been opened or felt.
    using UrlOpener = std::function<bool(const std::string&)>;
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    int vibrations() const { return vibrations_; }

    static bool IsSafeWebAddress(const std::string& url);
    static bool HasDefaultRoute();

  private:
    PlatformOptions options_;
    std::string dataDirectory_;
    int targetFrameRate_ = 60;
    int vibrations_ = 0;
    double lastReachCheck_ = -1e9;
    bool lastReachable_ = false;
    UrlOpener urlOpener_;
};

}  // namespace engine
