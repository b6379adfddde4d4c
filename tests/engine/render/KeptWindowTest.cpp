// A window on a real X server (a private Xvfb) whose back buffer is kept through a swap: a menu frame
// is drawn into it only where it changed, and what the window shows is the whole frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION

#include "engine/input/Input.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/PngPicture.h"
#include "tests/support/PrivateXvfb.h"

// Xlib's macros come after the engine's headers.
#include <SDL_syswm.h>
#include <epoxy/glx.h>

using namespace engine;
using test_support::FramePath;
using test_support::MenuSteps;

namespace {

using Picture = test_support::PngPicture;
using test_support::LoadPng;

// The largest difference of one channel between two pictures of the same size; -1 when the sizes differ.
int MaxDifference(const Picture& a, const Picture& b) {
    // Two empty pictures have the same size too; giving -1 for them keeps such a pair from passing
    // as a perfect match of 0.
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return -1;
    int worst = 0;
    // The sizes were compared above, so the index is good for both pictures. Channels are
    // subtracted as int, so 50 against 51 gives -1 and counts as 1.
    for (size_t i = 0; i < a.rgb.size(); ++i)
        worst = std::max(worst, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
    return worst;
}

// A window's blending rounds in its own pixel layout: one level off our buffer's, in blended pixels.
constexpr int kLayoutRounding = 1;

// All other options keep their defaults here and in IntoOurBuffer, so two runs differ in where the
// frame is drawn and in nothing else.
VideoOptions IntoTheWindow() {
    VideoOptions options;
    options.frameTarget = VideoOptions::FrameTarget::Window;
    return options;
}

VideoOptions IntoOurBuffer() {
    VideoOptions options;
    options.frameTarget = VideoOptions::FrameTarget::OwnBuffer;
    return options;
}

// The visual of a double-buffered configuration whose swap does not keep the back buffer, or 0.
unsigned long VisualThatDoesNotCopy(::Display* display) {
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    unsigned long found = 0;
    for (int i = 0; i < count && !found; ++i) {
        // Set anew for each configuration, so no value carries over from the one before it.
        int swap = 0, doubled = 0, depth = 0, visual = 0, samples = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_SWAP_METHOD_OML, &swap);
        glXGetFBConfigAttrib(display, configs[i], GLX_DOUBLEBUFFER, &doubled);
        glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
        glXGetFBConfigAttrib(display, configs[i], GLX_VISUAL_ID, &visual);
        glXGetFBConfigAttrib(display, configs[i], GLX_SAMPLES, &samples);
        // A visual of 0 means the configuration has no X visual, so no window could be made with
        // it. Multisampled ones are passed over because the swap is to be the reason the window is
        // not kept.
        if (swap != GLX_SWAP_COPY_OML && doubled && depth >= 24 && visual > 0 && samples == 0)
            found = static_cast<unsigned long>(visual);
    }
    // The array from glXGetFBConfigs belongs to the caller. Only a number was taken out of it, so
    // freeing it leaves `found` good.
    if (configs) XFree(configs);
    return found;
}

// Members are destroyed in reverse order: the engine, with its window, goes before the X server it
// is connected to. Keep `xvfb` declared ahead of `engine`.
struct KeptWindowTest : testing::Test {
    test_support::PrivateXvfb xvfb;
    // The process id and the test's name keep tests that run side by side from writing over each
    // other's frames.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("kept_window_" + std::to_string(::getpid()) + "_" +
                        testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();

    Engine engine;
    // Borrowed from the engine and set by StartWindow; it stays null in the tests that only call
    // DrawMenuSteps.
    GLRenderer* renderer = nullptr;

    // A fatal failure here makes gtest skip the test's body, so no test runs without a display.
    // TearDown still runs, and remove_all takes a directory that was never made as no error.
    void SetUp() override { ASSERT_TRUE(xvfb.started()) << xvfb.error(); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A 160 x 240 window drawn into, under a camera; with `capture` every frame is written into `dir`.
    void StartWindow(bool capture) {
        // An ASSERT in here leaves only this function, so tests call it inside
        // ASSERT_NO_FATAL_FAILURE; without that they would go on with a null renderer.
        VideoOptions options = IntoTheWindow();
        options.headless = false;
        options.width = 160;
        options.height = 240;
        if (capture) {
            options.screenshotEvery = 1;
            options.screenshotDir = dir;
        }
        std::string error;
        ASSERT_TRUE(StartVideo(engine, options, &error)) << error;
        renderer = dynamic_cast<GLRenderer*>(engine.GetService<Renderer>());
        ASSERT_NE(renderer, nullptr);
        // Full blue is unlike the 51, 51, 102 the tests look for, so a place the overlay left bare
        // cannot pass for the backdrop.
        engine.CreateObject("camera").AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    }

    // Every frame of a run against our own buffer's frames; the steps must have run.
    void ExpectTheSameFrames(const std::string& runDir, const std::string& ownDir) {
        for (int step = 0; step < MenuSteps::kSteps; ++step) {
            const Picture a = LoadPng(FramePath(ownDir, step)), b = LoadPng(FramePath(runDir, step));
            ASSERT_GT(a.rgb.size(), 0u) << step;
            // The -1 for mismatched or empty pictures would pass the upper limit, so the lower one
            // is checked as well.
            const int difference = MaxDifference(a, b);
            EXPECT_GE(difference, 0) << "frame " << step;
            EXPECT_LE(difference, kLayoutRounding) << "frame " << step;
        }
    }
};

}  // namespace

TEST_F(KeptWindowTest, AMenuFrameIsDrawnIntoTheWindowOnlyWhereItChanged) {
    std::string error;
    // Both flags start as the opposite of what is expected, so a run that never sets its flag
    // fails.
    bool kept = false;
    const auto window = test_support::DrawMenuSteps(IntoTheWindow(), dir + "/window", &error, &kept);
    ASSERT_EQ(window.size(), size_t(MenuSteps::kSteps)) << error;
    EXPECT_TRUE(kept) << "the display offers a configuration whose swap copies";
    bool ownKept = true;
    const auto own = test_support::DrawMenuSteps(IntoOurBuffer(), dir + "/own", &error, &ownKept);
    ASSERT_EQ(own.size(), size_t(MenuSteps::kSteps)) << error;
    EXPECT_FALSE(ownKept) << "frames drawn into our buffer do not use the window's";
    ExpectTheSameFrames(dir + "/window", dir + "/own");

    // The counts belong to one frame and do not add up: keptFrames is 1 at step 1, 1 again at step
    // 3 and 0 at step 6.
    EXPECT_EQ(window[0].keptFrames, 0);
    EXPECT_GT(window[0].drawCalls, 0);
    EXPECT_EQ(window[1].keptFrames, 1) << "the very next still frame draws nothing: no picture to fill first";
    EXPECT_EQ(window[1].drawCalls, 0);
    EXPECT_EQ(window[2].drawCalls, 1) << "the box moved: only its batch is drawn again";
    EXPECT_EQ(window[3].keptFrames, 1);
    EXPECT_EQ(window[6].keptFrames, 0) << "the sliding panel is drawn";
    EXPECT_EQ(window[7].keptFrames, 0) << "where the panel was is drawn again";
    EXPECT_EQ(window[8].keptFrames, 1) << "and the next still frame draws nothing, with no picture to fill";
}

TEST_F(KeptWindowTest, TheWindowShowsTheWholeFrameAfterOnlyAPartWasDrawn) {
    ASSERT_NO_FATAL_FAILURE(StartWindow(false));
    ASSERT_TRUE(renderer->display().windowKeepsFrame());
    const TextureId picture = renderer->CreateTexture(2, 2, TextureFormat::RGBA8, MenuSteps::Texels(0));
    // Still, then the box moves: the second frame draws only around the box's two places.
    for (int step : {0, 1, 2}) {
        renderer->SubmitOverlay(MenuSteps::At(step, picture).List());
        engine.Frame();
    }
    // One draw call shows that the last frame was drawn in part. Without this check a frame drawn
    // whole would pass the pixel checks below just as well.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    renderer->Finish();

    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the struct the caller was built with, so it
    // is filled in before the call.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
    ::Display* x = info.info.x11.display;
    // Drawing goes through GL and reading through Xlib: the renderer finishes first, then XSync
    // waits until the server has handled what was sent on this connection.
    XSync(x, False);
    // This reads the window on the server, so it sees what is shown and not the renderer's back
    // buffer.
    XImage* shown = XGetImage(x, info.info.x11.window, 0, 0, 160, 240, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    auto rgb = [&](int px, int py) {
        // The pixel is taken as 0xRRGGBB: 0x333366 gives 51, 51, 102.
        const unsigned long p = XGetPixel(shown, px, py);
        return std::array<int, 3>{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    };
    const std::array<int, 3> backdrop{51, 51, 102}, box{255, 128, 0};
    EXPECT_EQ(rgb(15, 110), backdrop) << "no trail where the box was";
    EXPECT_EQ(rgb(65, 110), box) << "the box at its new place";
    EXPECT_EQ(rgb(80, 20), backdrop) << "the part not drawn again is still there";
    EXPECT_NEAR(rgb(120, 200)[0], 204, 3) << "the picture drawn two frames ago";
    // The image is ours to free; the connection `x` is SDL's and stays open.
    XDestroyImage(shown);
    renderer->DestroyTexture(picture);
}

TEST_F(KeptWindowTest, AResizedWindowIsDrawnWhole) {
    ASSERT_NO_FATAL_FAILURE(StartWindow(true));
    auto backdrop = [] {
        DrawList2D l;
        // The quad is larger than the 160 x 240 window from the start, so the same list covers it
        // after the resize and only the size changes. Its colour gives 0.2 * 255 = 51 and 0.4 *
        // 255 = 102.
        test_support::AddQuad(l, {0, 0, 200, 300}, {0.2f, 0.2f, 0.4f, 1});
        l.batches.push_back({0, false, 0, 6, false, {}});
        return l;
    };
    for (int i = 0; i < 2; ++i) {
        renderer->SubmitOverlay(backdrop());
        engine.Frame();
    }
    // The second, equal frame was kept, so the 0 after the resize comes from the new size and not
    // from a window that never keeps.
    EXPECT_EQ(renderer->lastFrameStats().keptFrames, 1);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 200, 300);
    renderer->SubmitOverlay(backdrop());
    engine.Frame();
    EXPECT_EQ(renderer->lastFrameStats().keptFrames, 0) << "a new size keeps nothing";
    // Frames count from 0, so 2 is the one drawn after the resize. The point read below, 190, 290,
    // lies outside the old window.
    const Picture resized = LoadPng(FramePath(dir, 2));
    ASSERT_EQ(resized.width, 200);
    EXPECT_EQ(resized.At(190, 290), (std::array<int, 3>{51, 51, 102})) << "the new part is drawn too";
}

TEST_F(KeptWindowTest, TheFullscreenKeysSwitchTheWindowAndSayWhatTheyChose) {
    engine.AddService<InputService>();
    ASSERT_NO_FATAL_FAILURE(StartWindow(false));
    std::vector<bool> heard;
    renderer->SetFullscreenListener([&](bool on) { heard.push_back(on); });
    // Key down and key up each get a frame of their own, so every press is over before the next
    // begins. SDL_PushEvent returns 1 only when the event was queued.
    auto press = [&](SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        engine.Frame();
        e.type = SDL_KEYUP;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        engine.Frame();
    };
    press(SDLK_F11, KMOD_NONE);
    EXPECT_TRUE(renderer->display().fullscreen());
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(renderer->display().fullscreen());
    press(SDLK_RETURN, KMOD_NONE);  // Enter alone presses, it does not switch
    EXPECT_FALSE(renderer->display().fullscreen());
    // One call for each switch, with the new state; Enter alone added none.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Where the window's swap promises nothing, or its frames are multisampled, it is not drawn in part.
TEST_F(KeptWindowTest, OtherWindowsKeepThePictureInABufferOfOurs) {
    ::Display* x = XOpenDisplay(xvfb.display().c_str());
    ASSERT_NE(x, nullptr);
    // The id is a plain number known to the server, so it holds after this connection is closed
    // and for the one SDL opens.
    const unsigned long other = VisualThatDoesNotCopy(x);
    XCloseDisplay(x);
    ASSERT_NE(other, 0u) << "the display has a configuration whose swap does not copy";
    // The first case below keeps a pointer into this string, so it has to outlive the loop.
    const std::string visual = std::to_string(other);

    struct Case {
        const char* what;
        const char* visual;  // forced on SDL, or null
        int samples;
    };
    const Case cases[] = {{"a visual whose swap does not copy", visual.c_str(), 0},
                          {"a multisampled window", nullptr, 4}};
    std::string error;
    ASSERT_EQ(test_support::DrawMenuSteps(IntoOurBuffer(), dir + "/own", &error).size(),
              size_t(MenuSteps::kSteps))
        << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable counts for the whole process. It is unset right after the run, before any
        // ASSERT can return, so neither the multisampled case nor a later test inherits the
        // visual.
        if (c.visual) setenv("SDL_VIDEO_X11_WINDOW_VISUALID", c.visual, 1);
        VideoOptions options = IntoTheWindow();
        options.msaaSamples = c.samples;
        bool kept = true;
        // `c` is a reference into the array, so the difference is its index: the runs write into
        // dir/0 and dir/1, apart from dir/own.
        const std::string runDir = dir + "/" + std::to_string(&c - cases);
        const auto window = test_support::DrawMenuSteps(options, runDir, &error, &kept);
        unsetenv("SDL_VIDEO_X11_WINDOW_VISUALID");
        ASSERT_EQ(window.size(), size_t(MenuSteps::kSteps)) << error;
        EXPECT_FALSE(kept);
        if (c.samples == 0) {
            ExpectTheSameFrames(runDir, dir + "/own");
            // A window whose swap copies keeps this step already; here one more drawn frame is
            // needed first.
            EXPECT_EQ(window[1].keptFrames, 0) << "the first still frame fills the picture buffer";
            EXPECT_EQ(window[3].keptFrames, 1) << "and is copied from then on";
        } else {
            for (const FrameStats& s : window)
                EXPECT_EQ(s.keptFrames, 0) << "multisampled frames are drawn whole";
        }
    }
}
