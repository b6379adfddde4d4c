/*
 * Turns a requested sample count, the renderer's name and the driver's limit into the count to use
 * and a sentence for the log. The choice itself makes no GL calls and needs no context; only
 * reading the renderer's name does.
 */
#include "engine/render/Antialiasing.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/render/GL.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace engine {

// Matches a lower-cased copy by substring, so "llvmpipe (LLVM 15, 256 bits)" is found. Entries in
// the table must therefore be lower case.
bool IsSoftwareRasterizer(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 7> kSoftware = {
        "llvmpipe",    "softpipe",    "swrast", "swiftshader", "software rasterizer",
        "gdi generic", "basic render"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

SampleChoice ChooseSamples(int asked, std::string_view glRenderer, int maxSamples) {
    const int most = std::max(0, maxSamples);
    // One sample is the same as none, so anything below 2 becomes 0. Asking 8 of a driver offering
    // 4 gives 4; asking 4 of one offering 1 gives 0.
    auto capped = [&](int n) { return std::min(n, most) < 2 ? 0 : std::min(n, most); };
    const std::string renderer(glRenderer);
    const std::string named = renderer.empty() ? std::string("an unnamed renderer") : renderer;
    // An explicit count is handled before the software check, so it also holds on a software
    // rasterizer.
    if (asked != kAutoSamples) {
        const int samples = capped(asked);
        if (samples == 0)
            return {0, "anti-aliasing off (--msaa " + std::to_string(std::max(asked, 0)) + ")", renderer};
        return {samples,
                std::to_string(samples) + "x multisampling (--msaa " + std::to_string(asked) +
                    (samples < asked ? ", the most " + named + " offers" : std::string()) + ")",
                renderer};
    }
    if (IsSoftwareRasterizer(glRenderer))
        return {0, "anti-aliasing off on the software rasterizer " + named + " (--msaa 4 turns it on)",
                renderer};
    const int samples = capped(kDefaultGpuSamples);
    if (samples == 0) return {0, "anti-aliasing off: " + named + " has no multisampling", renderer};
    return {samples, std::to_string(samples) + "x multisampling on " + named + " (--msaa 0 turns it off)",
            renderer};
}

std::string CurrentRendererName() {
#if defined(__EMSCRIPTEN__)
    // A browser names its renderer only through the debug extension; without it the masked name stays.
    constexpr GLenum kUnmaskedRenderer = 0x9246;
    // The unmasked name can be queried only once the extension is enabled; if either step fails,
    // the ordinary query below answers.
    if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                          "WEBGL_debug_renderer_info"))
        if (const auto* s = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer))) return s;
#endif
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Null becomes an empty name, which ChooseSamples reports as "an unnamed renderer".
    return s ? s : "";
}

}  // namespace engine
