/*
 * Answers the game's requests to the device through SDL, the filesystem and Linux's routing
 * tables. The constructor settles the data directory once; if it cannot be made, the path stays
 * empty and an error is logged. Reachability is judged from the routing tables without sending
 * anything, and the answer is kept in members between checks. Web addresses pass a filter before
 * the opener hook or SDL gets them.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string DefaultDataDirectory() {
    // SDL creates the folder and hands over a string that must go back to SDL_free, so it is
    // copied first. The path ends in a separator, trimmed below: "/a/b/" becomes "/a/b".
    char* pref = SDL_GetPrefPath("Tapway", "Tapway");
    if (!pref) return {};
    std::string dir = pref;
    SDL_free(pref);
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

// The mask must be zero too: a zero destination with a longer mask covers only part of the address
// space.
bool HexRouteIsDefault(const std::string& destination, const std::string& mask) {
    return destination == "00000000" && mask == "00000000";
}
}  // namespace

Platform::Platform(PlatformOptions options) : options_(std::move(options)) {
    if (!options_.dataDirectory.empty()) {
        std::error_code ec;
        std::string error;
        if (!files::MakeUserDirectory(options_.dataDirectory, &error)) {
            log::Error("Cannot create data directory '", options_.dataDirectory, "': ", error);
        } else {
            // Made absolute so that a later change of working directory does not move the files.
            dataDirectory_ = fs::absolute(options_.dataDirectory, ec).string();
        }
    } else {
        dataDirectory_ = DefaultDataDirectory();
        if (dataDirectory_.empty()) log::Error("No private data directory available: ", SDL_GetError());
    }
}

Platform* Platform::Get() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<Platform>() : nullptr;
}

bool Platform::HasDefaultRoute() {
    // A machine with a default route can reach beyond its own network.
    std::ifstream routes("/proc/net/route");
    std::string line;
    // The IPv4 table starts with a line of column headings; the IPv6 one has none.
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream in(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        // The mask is the eighth column; the ones before it are read only to reach it.
        if (!(in >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        if (iface != "lo" && HexRouteIsDefault(dest, mask)) return true;
    }
    std::ifstream routes6("/proc/net/ipv6_route");
    while (std::getline(routes6, line)) {
        std::istringstream in(line);
        std::string dest, prefix;
        if (!(in >> dest >> prefix)) continue;
        std::string last;
        // The interface name is the last column here, so the fields are read through to the end.
        for (std::string field; in >> field;) last = field;
        if (dest == std::string(32, '0') && prefix == "00" && last != "lo") return true;
    }
    return false;
}

bool Platform::IsInternetReachable() {
    if (options_.reachability == Reachability::ForceOnline) return true;
    if (options_.reachability == Reachability::ForceOffline) return false;
    const double now = Engine::TryGet() ? Engine::Get().clock().realtimeSinceStartup() : 0;
    // The starting value of -1e9 makes the first call check. After a check at 10.0 s, calls before
    // 12.0 s reuse its answer.
    if (now - lastReachCheck_ >= 2.0) {
        lastReachCheck_ = now;
        lastReachable_ = HasDefaultRoute();
    }
    return lastReachable_;
}

bool Platform::IsSafeWebAddress(const std::string& url) {
    if (url.size() > 2048) return false;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    const size_t hostStart = url.find("//") + 2;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    // Unsigned, because bytes of 0x80 and up would be negative in a signed char and count as
    // control characters.
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7F || ch == '"' || ch == '\'' || ch == '`' || ch == '\\') return false;
    return true;
}

bool Platform::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        log::Error("Refusing to open web address '", url, "': not a plain http(s) address");
        return false;
    }
    log::Info("Opening ", url);
    // The hook comes before the display test, so it also works without a display, and its result
    // is returned as is.
    if (urlOpener_) return urlOpener_(url);
    if (!options_.hasDisplay) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Error("Could not open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

void Platform::Vibrate() {
    ++vibrations_;
    log::Info("Vibrate");
}

void Platform::SetScreenSleep(bool allowSleep) {
    if (!options_.hasDisplay) return;
    if (allowSleep)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

std::string Platform::PlatformName() const { return SDL_GetPlatform(); }

void Platform::Quit() {
    if (Engine* e = Engine::TryGet()) e->Quit();
}

}  // namespace engine
