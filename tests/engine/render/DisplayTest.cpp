// The window service and the GL device under a real context (SDL's offscreen driver): a lost context is
// built again with every pixel as before, the window takes an icon, and a window's name hooks are set.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSetup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// An engine with a window on SDL's offscreen driver.
struct Window {
    Engine engine;
    GLRenderer* renderer = nullptr;
    std::string dir;

    // Sets the headless, offscreen and size options whatever the caller passed; the rest are kept.
    // The function must return void because the ASSERT_ macros leave it with a plain return.
    void Start(VideoOptions options = {}) {
        options.headless = false;
        options.offscreen = true;
        options.width = 180;
        options.height = 320;
        std::string error;
        ASSERT_TRUE(StartVideo(engine, options, &error)) << error;
        // The service is registered under its base type. The tests need the GL class for
        // screenshots and context loss, so any other renderer fails here.
        renderer = dynamic_cast<GLRenderer*>(engine.GetService<Renderer>());
        ASSERT_NE(renderer, nullptr);
    }
    // A still scene: two lit boxes, one partly behind the other, under a fogged sky, and a panel with a
    // label over them.
    void BuildStillScene() {
        // These settings are static and outlive the engine, so the fixture resets them before and
        // after each test. With the camera at z = -5 the boxes are 5 and 7 ahead, both inside the
        // fog's range of 4 to 12.
        RenderSettings::fog = true;
        RenderSettings::fogStartDistance = 4;
        RenderSettings::fogEndDistance = 12;
        Object& cam = engine.CreateObject("camera");
        cam.transform().SetPosition({0, 1, -5});
        cam.AddComponent<Camera>().clearFlags = Camera::ClearFlags::Sky;
        Object& box = engine.CreateObject("box");
        box.transform().SetRotation(math::Euler(20, 30, 0));
        box.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({0.9f, 0.4f, 0.2f, 1}, false));
        // Drawn later and partly hidden behind the first: without a depth buffer it would cover it.
        Object& behind = engine.CreateObject("behind");
        behind.transform().SetPosition({0.7f, 0.3f, 2});
        behind.transform().SetLocalScale(Vec3(1.6f));
        behind.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({0.2f, 0.8f, 0.4f, 1}, false));
        ui::Canvas& canvas = ui::CreateCanvas("ui");
        Object& panel = ui::AddBox(canvas.gameObject(), "panel", {0.5f, 0.5f}, {0, -500}, {800, 300});
        ui::AddPanel(panel, ui::SpriteShape::RoundedRect, {0.2f, 0.3f, 0.9f, 0.8f});
        ui::AddLabel(panel, "label", "Tap 123", 96);
    }
    // Saves what the renderer holds now, without drawing a frame, and returns the file's bytes.
    // Start must have run first.
    std::vector<unsigned char> Png(const std::string& name) {
        const std::string path = dir + "/" + name;
        std::string error;
        EXPECT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
        return Read(path);
    }
    // A file that cannot be opened gives an empty vector. Two of those would compare equal, which
    // is why the tests also check that a picture has more than 100 bytes.
    static std::vector<unsigned char> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Three frames of the still scene drawn into `target`, the third captured while it is drawn.
    std::vector<unsigned char> DrawStill(VideoOptions::FrameTarget target) {
        VideoOptions options;
        options.frameTarget = target;
        // Three frames with a capture every third leave one file, frame_000003.png.
        options.screenshotEvery = 3;
        // Each target gets its own folder, so two runs under the same dir do not overwrite each
        // other's capture.
        options.screenshotDir = dir + (target == VideoOptions::FrameTarget::Window ? "/window" : "/own");
        Start(options);
        // Comes before the scene, which creates a canvas and widgets.
        ui::InstallUi(engine);
        BuildStillScene();
        for (int i = 0; i < 3; ++i) engine.Frame();
        return Read(options.screenshotDir + "/frame_000003.png");
    }
};

struct DisplayTest : testing::Test {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("display_test_" + std::to_string(::getpid()) + "_" +
                        testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();
    // Members are initialised in the order they are declared, so dir has to stay above w, and w
    // above the two references into it.
    Window w{Engine{}, nullptr, dir};
    Engine& engine = w.engine;
    // A reference to the pointer, not a copy: it is null until Start fills it in.
    GLRenderer*& renderer = w.renderer;

    void SetUp() override {
        RenderSettings::Reset();
        std::filesystem::create_directories(dir);
        // The environment variable is a fallback and does not replace a root that is already set.
        if (Resources::Root().empty())
            if (const char* env = std::getenv("TAPWAY_RESOURCES")) Resources::SetRoot(env);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        RenderSettings::Reset();
    }
    void Start(VideoOptions options = {}) { w.Start(std::move(options)); }
    void BuildStillScene() { w.BuildStillScene(); }
    std::vector<unsigned char> Png(const std::string& name) { return w.Png(name); }
};

// The scene is built once. After the loss, drawing a frame is all the test does to get it back, so
// the renderer has to restore its own textures and meshes.
TEST_F(DisplayTest, ALostContextIsBuiltAgainAndTheFrameLooksTheSame) {
    Start();
    ui::InstallUi(engine);
    BuildStillScene();
    for (int i = 0; i < 3; ++i) engine.Frame();
    const auto before = Png("before.png");
    ASSERT_GT(before.size(), 100u);
    const unsigned long long lost = renderer->texturesLost();

    std::string error;
    ASSERT_TRUE(renderer->SimulateContextLoss(&error)) << error;
    // Compared with the count taken before, so losses counted earlier do not matter. One lost
    // context adds one.
    EXPECT_EQ(renderer->texturesLost(), lost + 1);
    EXPECT_FALSE(renderer->SaveScreenshot(dir + "/none.png", &error))
        << "the old frame went with the context";
    engine.Frame();
    EXPECT_EQ(Png("after.png"), before) << "the text, the panel's sprite and the box all came back";
    // A second frame shows that the rebuilt state holds and was not right just once.
    engine.Frame();
    EXPECT_EQ(Png("later.png"), before);
}

TEST_F(DisplayTest, OurOwnBufferHoldsTheLastFrameForALaterScreenshot) {
    const auto own = w.DrawStill(VideoOptions::FrameTarget::OwnBuffer);
    ASSERT_GT(own.size(), 100u);
    EXPECT_FALSE(renderer->display().drawsIntoWindow());
    // No frame is drawn in between: the capture made during the third frame and the one asked for
    // afterwards must match byte for byte.
    EXPECT_EQ(Png("later.png"), own);
}

TEST_F(DisplayTest, TheWindowsOwnBufferDrawsTheSamePixelsButKeepsNoFrame) {
    std::vector<unsigned char> own;
    {
        // The inner scope ends this window before the fixture's own is started.
        Window other{Engine{}, nullptr, dir};  // a second engine and window, gone before this test's
        own = other.DrawStill(VideoOptions::FrameTarget::OwnBuffer);
    }
    // This picture was taken while the frame was being drawn. Asked for afterwards, as below, it
    // can no longer be had.
    const auto window = w.DrawStill(VideoOptions::FrameTarget::Window);
    EXPECT_TRUE(renderer->display().drawsIntoWindow());
    ASSERT_GT(own.size(), 100u);
    EXPECT_EQ(window, own) << "depth, fog, the sky, the box and the overlay as in our own buffer";
    std::string error;
    EXPECT_FALSE(renderer->SaveScreenshot(dir + "/after.png", &error));
    EXPECT_NE(error.find("gone once shown"), std::string::npos) << error;
}

// RGB rows of a PNG, top first.
std::vector<unsigned char> Pixels(const std::vector<unsigned char>& png, int& width, int& height) {
    int comp = 0;
    unsigned char* data = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &comp, 3);
    if (!data) return {};
    std::vector<unsigned char> out(data, data + size_t(width) * size_t(height) * 3);
    stbi_image_free(data);
    return out;
}

TEST_F(DisplayTest, ASurfaceLeftOutPastTheFogWouldHaveLookedTheSame) {
    Start();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 15;
    Camera& camera = engine.CreateObject("camera").AddComponent<Camera>();
    // Leaving a fully fogged surface out goes unseen because what shows in its place has the fog's
    // colour too.
    camera.backgroundColor = RenderSettings::fogColor;
    Object& near = engine.CreateObject("near");
    near.transform().SetPosition({-1, 0, 8});
    near.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({0.9f, 0.2f, 0.2f, 1}, false));
    Object& far = engine.CreateObject("far");
    // Centred at z = 30 and scaled by 6, the box has its near face at 27, well past the fog's end
    // at 15. The near box at 8 is only partly fogged and must be drawn.
    far.transform().SetPosition({4, 0, 30});
    far.transform().SetLocalScale(Vec3(6));
    far.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({0.2f, 0.9f, 0.2f, 1}, false));
    engine.Frame();
    // One surface was left out. Without this check the comparison below could pass with the far
    // box drawn both times.
    ASSERT_EQ(renderer->lastFrameStats().fogged, 1);
    int width = 0, height = 0;
    const auto left = Pixels(Png("left-out.png"), width, height);

    // An unfogged box as far away, at the other side, keeps the far one in: now it is drawn.
    Object& blocker = engine.CreateObject("blocker");
    blocker.transform().SetPosition({-8, 0, 40});
    auto plain = Material::Make({1, 1, 1, 1}, true);
    plain->fog = false;
    blocker.AddComponent<MeshRenderer>(meshes::Box(), plain);
    engine.Frame();
    ASSERT_EQ(renderer->lastFrameStats().fogged, 0);
    const auto drawn = Pixels(Png("drawn.png"), width, height);
    ASSERT_EQ(left.size(), drawn.size());
    ASSERT_FALSE(left.empty());

    // Over the far box's part of the screen both frames are the fog's colour, pixel for pixel.
    const Vec3 a = camera.WorldToScreenPoint({1, -3, 27}), b = camera.WorldToScreenPoint({7, 3, 27});
    int compared = 0;
    // Clamped to the picture, since the corners may project beyond its edges.
    for (int y = std::max(0, int(b.y)); y < std::min(height, int(a.y)); ++y)
        for (int x = std::max(0, int(a.x)); x < std::min(width, int(b.x)); ++x) {
            // Rows are stored top first, 3 bytes a pixel: in a picture 180 wide, x = 2, y = 1
            // starts at (180 + 2) * 3 = 546.
            const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
            ASSERT_EQ(left[i], drawn[i]) << x << "," << y;
            ASSERT_EQ(left[i + 1], drawn[i + 1]) << x << "," << y;
            ASSERT_EQ(left[i + 2], drawn[i + 2]) << x << "," << y;
            ++compared;
        }
    // An empty or tiny rectangle would pass the loop without proving anything.
    EXPECT_GT(compared, 500);
    // Also shows that the second picture is a new one and not the first again.
    EXPECT_NE(left, drawn) << "the blocker itself shows";
}

TEST_F(DisplayTest, TheDisplayIsAServiceAndTakesAnIcon) {
    Start();
    Display* display = engine.GetService<Display>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display, &renderer->display());
    EXPECT_TRUE(display->offscreen());
    EXPECT_EQ(display->width(), Screen::width());
    // Four bytes a pixel, 1024 in all. A 16 by 15 icon would need 960, so the same bytes are
    // refused below.
    std::vector<unsigned char> icon(16 * 16 * 4, 200);
    EXPECT_TRUE(display->SetIcon(16, 16, icon));
    EXPECT_FALSE(display->SetIcon(16, 15, icon)) << "pixels that do not match the size";
    // No bytes do match a size of zero, but an icon without pixels is refused all the same.
    EXPECT_FALSE(display->SetIcon(0, 0, {}));
}

TEST_F(DisplayTest, TheWindowCarriesTheAppNameTheDesktopIdAndTrapsTheBackKey) {
    // Environment variables belong to the process, so a value from the shell or an earlier test
    // could otherwise pass for one set by Start.
    unsetenv("SDL_VIDEO_X11_WMCLASS");
    unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    VideoOptions options;
    options.appId = "org.tapway.Tapway";
    options.iconSize = 4;
    options.iconRgba.assign(4 * 4 * 4, 255);
    Start(options);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_APP_NAME), "Tapway");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
    ASSERT_NE(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), "org.tapway.Tapway");
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "org.tapway.Tapway");
}

}  // namespace

namespace {
// Linux lists each thread of the process under /proc/self/task, with its name in comm. The count
// covers the whole process, so another live window on the same rasterizer would add to it.
int SoftwareRasterizerThreads() {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "comm");
        std::string name;
        std::getline(in, name);
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (name.rfind("llvmpipe-", 0) == 0) ++n;
    }
    return n;
}
}  // namespace

TEST(DisplayThreads, TheSoftwareRasterizerGetsAFewThreadsUnlessTheUserChoseACount) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // Copied because later changes to the environment may invalidate the pointer from getenv.
    // Afterwards the pointer only tells whether the variable was set.
    const std::string kept = before ? before : "";
    struct Case {
        const char* what;
        const char* userCount;  // null: not set
        int threads;
    };
    const Case cases[] = {{"not set: two", nullptr, 2}, {"set by the user: kept", "3", 3}};
    // Each case sets or clears the variable itself, since Start leaves its "2" behind in the
    // environment. That has to happen before Start, as the rasterizer makes its threads along with
    // the context.
    for (const Case& c : cases) {
        if (c.userCount)
            setenv("LP_NUM_THREADS", c.userCount, 1);
        else
            unsetenv("LP_NUM_THREADS");
        {
            // The scope ends the window and its engine before the next case counts threads.
            Window w;
            w.Start();
            if (w.renderer->glVersion().find("Mesa") == std::string::npos || SoftwareRasterizerThreads() == 0)
                GTEST_SKIP() << "not Mesa's software rasterizer: " << w.renderer->glVersion();
            EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), c.userCount ? c.userCount : "2") << c.what;
            EXPECT_EQ(SoftwareRasterizerThreads(), c.threads) << c.what;
        }
    }
    // Puts back the user's setting, keeping apart a variable that was empty and one that was not
    // set.
    if (before)
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}
