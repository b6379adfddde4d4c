#pragma once
// How many samples per pixel a frame is drawn with. Asked for, it is that many (capped by the driver);
// left to the engine, it is 4x multisampling on a GPU, where it costs next to nothing, and none on a
// software rasterizer (Mesa's llvmpipe, a browser's SwiftShader), where 4x costs more than the rest of
// a frame and takes a phone-sized gameplay frame past 16.7 ms.
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kAutoSamples = -1;  // VideoOptions::msaaSamples: the engine's choice
inline constexpr int kDefaultGpuSamples = 4;

struct SampleChoice {
    int samples = 0;  // 0: none
    std::string why;  // for the log
    std::string renderer;
};

// True for renderers that rasterize on the CPU, by the GL_RENDERER string.
bool IsSoftwareRasterizer(std::string_view glRenderer);
// `asked`: samples per pixel, 0 or 1 for none, or kAutoSamples; `maxSamples`: the driver's GL_MAX_SAMPLES.
SampleChoice ChooseSamples(int asked, std::string_view glRenderer, int maxSamples);
// The current context's renderer, unmasked in a browser where it can be.
std::string CurrentRendererName();

}  // namespace engine
