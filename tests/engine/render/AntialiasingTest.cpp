/*
 * Checks how ChooseSamples turns an asked sample count, the renderer's name and the largest
 * supported count into the count to use and a reason for the log.
 */
#include <gtest/gtest.h>

#include "engine/render/Antialiasing.h"

namespace engine {
namespace {

// Left to itself, the choice is 0 for a software renderer and otherwise 4, lowered to what is
// supported: a limit of 2 gives 2, and a limit of 1 gives 0. An asked count applies even to a
// software renderer but is lowered too, so 16 with a limit of 8 gives 8. Asking for 0 or 1 turns
// it off.
TEST(Antialiasing, TheDefaultFollowsTheRendererAndAnAskedCountWins) {
    const struct {
        int asked;
        const char* renderer;
        int maxSamples;
        int samples;
        const char* logSays;
    } cases[] = {
        {kAutoSamples, "llvmpipe (LLVM 15.0.6, 256 bits)", 8, 0, "--msaa 4 turns it on"},
        {kAutoSamples,
         "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 4, 0,
         "software rasterizer"},
        {kAutoSamples, "softpipe", 4, 0, "software"},
        {kAutoSamples, "zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", 8, 0, "software"},
        {kAutoSamples, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16, 4, "--msaa 0 turns it off"},
        {kAutoSamples, "NVIDIA GeForce GTX 1060/PCIe/SSE2", 32, 4, "4x multisampling on NVIDIA"},
        {kAutoSamples, "Adreno (TM) 640", 4, 4, "4x"},
        // A browser that masks its renderer's name is taken for a GPU, as nearly every one is.
        {kAutoSamples, "WebKit WebGL", 4, 4, "4x"},
        {kAutoSamples, "Mali-400 MP", 2, 2, "2x"},
        {kAutoSamples, "Some GPU", 1, 0, "no multisampling"},
        {kAutoSamples, "", 4, 4, "an unnamed renderer"},
        {0, "NVIDIA GeForce GTX 1060/PCIe/SSE2", 32, 0, "off (--msaa 0)"},
        {1, "NVIDIA GeForce GTX 1060/PCIe/SSE2", 32, 0, "off (--msaa 1)"},
        {4, "llvmpipe (LLVM 15.0.6, 256 bits)", 8, 4, "4x multisampling (--msaa 4)"},
        {16, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 8, 8, "the most Mesa Intel"},
        {8, "Some GPU", 0, 0, "off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " on " + c.renderer);
        const SampleChoice choice = ChooseSamples(c.asked, c.renderer, c.maxSamples);
        EXPECT_EQ(choice.samples, c.samples);
        // logSays is just a fragment, so the rest of the sentence can be reworded freely.
        EXPECT_NE(choice.why.find(c.logSays), std::string::npos) << choice.why;
        EXPECT_EQ(choice.renderer, c.renderer);
    }
}

}  // namespace
}  // namespace engine
