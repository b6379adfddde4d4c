/*
 * Checks the OpenGL renderer from the outside: a test builds a small scene, lets the engine run a
 * frame, saves that frame as a PNG, and compares chosen pixels and the frame's counters with
 * values worked out by hand. The fixture owns the engine and a scratch folder, and Start() has to
 * run before a scene is drawn, because it opens the off-screen video and finds the renderer.
 * RenderSettings is global state, so the fixture resets it around each test. The antialiasing and
 * menu-step tests go through helper functions that start video with options of their own.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION

#include "apps/tapway/demo/DemoVisuals.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FloorMask.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSetup.h"
#include "tests/support/MenuSteps.h"
#include "tests/support/OverlayQuads.h"
#include "tests/support/PngPicture.h"

using namespace engine;

namespace {

using Image = test_support::PngPicture;
using test_support::LoadPng;

// Compares channel by channel, and the tolerance is inclusive: with the default 6, a channel of
// 249 passes for 255 and 248 does not. The failure carries both colours, so EXPECT_TRUE prints
// them. The result also works as a plain condition, which the pixel counting further down relies
// on.
testing::AssertionResult Near(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return testing::AssertionFailure()
                   << "pixel (" << got[0] << ", " << got[1] << ", " << got[2] << ") is not near (" << want[0]
                   << ", " << want[1] << ", " << want[2] << ")";
    return testing::AssertionSuccess();
}

struct GLRendererTest : testing::Test {
    Engine engine;
    GLRenderer* renderer = nullptr;
    // The process id and the test's name keep test processes running side by side out of each
    // other's files.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("render_test_" + std::to_string(::getpid()) + "_" +
                        testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();

    void SetUp() override {
        // These settings are static and outlive an engine, so fog or light left by one test would
        // change the pixels of the next. They are reset on the way in as well as on the way out.
        RenderSettings::Reset();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        RenderSettings::Reset();
    }

    // Opens off-screen video at a small size. A width of 540 or a height of 960 is taken as "not
    // chosen" and becomes 160 or 240, each on its own; other sizes, such as 270 by 480, pass
    // through. It returns void because the fatal ASSERT macros need that.
    void Start(VideoOptions options = {}) {
        options.headless = false;
        options.offscreen = true;
        options.width = options.width == 540 ? 160 : options.width;
        options.height = options.height == 960 ? 240 : options.height;
        std::string error;
        ASSERT_TRUE(StartVideo(engine, options, &error)) << error;
        // The service is registered under the Renderer interface. The cast proves that the GL one
        // was started and gives the tests its own calls, such as SaveScreenshot and
        // PrepareDrawStates.
        renderer = dynamic_cast<GLRenderer*>(engine.GetService<Renderer>());
        ASSERT_NE(renderer, nullptr);
    }
    // The camera stands 5 units back on z and keeps its default rotation, looking along +z, so
    // something at the origin lands in the middle of the picture.
    Camera& MakeCamera(const Vec4& background) {
        Object& o = engine.CreateObject("camera");
        o.transform().SetPosition({0, 0, -5});
        Camera& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }
    // A camera that clears to a plain blue sky.
    Camera& BlueSkyCamera() {
        // The clear colour is black and both ends of the sky are the same blue, so a pixel tells
        // what happened: blue means the sky was drawn there, black means that neither the sky nor
        // an object was.
        Camera& c = MakeCamera({0, 0, 0, 1});
        c.clearFlags = Camera::ClearFlags::Sky;
        RenderSettings::skyTopColor = {0, 0, 1, 1};
        RenderSettings::skyBottomColor = {0, 0, 1, 1};
        return c;
    }
    // A flat object 100 by 100 at height 0, for a test to give its ground part.
    Object& WideGround() {
        Object& ground = engine.CreateObject("ground");
        ground.transform().SetLocalScale({100, 1, 100});
        return ground;
    }
    // Unlit by default, so that the pixel on screen is the material's colour and can be compared
    // without working out the light.
    Object& Cube(const Vec3& at, const Vec4& color, bool unlit = true) {
        Object& o = engine.CreateObject("cube");
        o.transform().SetPosition(at);
        o.AddComponent<MeshRenderer>(meshes::Box(), Material::Make(color, unlit));
        return o;
    }
    // Runs one more engine frame and reads that frame back, so each call moves the engine on.
    // Whatever should be seen, an overlay included, has to be set up or submitted before the call.
    // The same file is written over each time.
    Image Shot() {
        engine.Frame();
        const std::string path = dir + "/shot.png";
        std::string error;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
        // Set TAPWAY_KEEP_SHOTS=DIR to look at what the tests drew.
        if (const char* keep = std::getenv("TAPWAY_KEEP_SHOTS"))
            std::filesystem::copy_file(path,
                                       std::string(keep) + "/" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name() +
                                           ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        return LoadPng(path);
    }
};

TEST_F(GLRendererTest, RedBoxInTheMiddleOfABlueBackground) {
    Start();
    MakeCamera({0, 0, 1, 1});
    Cube({0, 0, 0}, {1, 0, 0, 1});
    Cube({0, 0, -10}, {0, 1, 0, 1});  // behind the camera
    const Image img = Shot();
    // The green cube is 5 units behind the camera. It has to be dropped before drawing and
    // counted, not merely end up outside the picture.
    EXPECT_EQ(renderer->lastFrameStats().culled, 1);
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 240);
    EXPECT_EQ(Screen::width(), 160);
    EXPECT_EQ(Screen::height(), 240);
    EXPECT_TRUE(Near(img.At(80, 120), {255, 0, 0}));
    EXPECT_TRUE(Near(img.At(2, 2), {0, 0, 255}));
    EXPECT_TRUE(Near(img.At(157, 237), {0, 0, 255}));
}

TEST_F(GLRendererTest, AMinimisedWindowIsNotDrawnUntilItIsBack) {
    Start();
    MakeCamera({0, 0, 1, 1});
    Cube({0, 0, 0}, {1, 0, 0, 1});
    // One frame is drawn before minimising, so the count below has a known start of 1.
    engine.Frame();
    ASSERT_EQ(renderer->framesRendered(), 1);
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure, so only 1 will do.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The engine goes on running frames here; it is only the renderer's count that must stand
    // still.
    for (int i = 0; i < 3; ++i) engine.Frame();
    EXPECT_EQ(renderer->framesRendered(), 1) << "nothing is drawn while minimised";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    const Image img = Shot();
    // The frame that receives the restore event is itself drawn: the count goes from 1 to 2 within
    // the single frame that Shot() runs.
    EXPECT_EQ(renderer->framesRendered(), 2);
    EXPECT_TRUE(Near(img.At(80, 120), {255, 0, 0}));
}

TEST_F(GLRendererTest, WorldIsDrawnLeftHandedWithXOnTheRight) {
    Start();
    MakeCamera({0, 0, 0, 1});
    Cube({1.2f, 0, 0}, {0, 1, 0, 1});
    Cube({0, 1.2f, 0}, {1, 1, 0, 1});
    const Image img = Shot();
    Camera* cam = Camera::main();
    const Vec3 right = cam->WorldToScreenPoint({1.2f, 0, 0});
    const Vec3 up = cam->WorldToScreenPoint({0, 1.2f, 0});
    // The picture is 160 by 240 with its centre at (80, 120) and y counted downwards. A point to
    // the right in the world must have a larger x than the centre, and a point higher up a smaller
    // y.
    EXPECT_GT(right.x, 100);
    EXPECT_LT(up.y, 100);
    EXPECT_TRUE(Near(img.At(int(right.x), int(right.y)), {0, 255, 0}));
    EXPECT_TRUE(Near(img.At(int(up.x), int(up.y)), {255, 255, 0}));
}

TEST_F(GLRendererTest, BackFacesAreCulledAndLightingFollowsTheFaceNormals) {
    Start();
    MakeCamera({0, 0, 0, 1});
    // A plane tipped towards the camera shows; one tipped away shows nothing.
    Object& facing = engine.CreateObject("facing");
    facing.transform().SetPosition({-0.8f, 0, 0});
    // The plane's front faces up, so turning it by -90 degrees about x brings the front round to
    // the camera and +90 turns it away. The second plane must leave the black background
    // untouched.
    facing.transform().SetEulerAngles({-90, 0, 0});
    facing.AddComponent<MeshRenderer>(meshes::Plane(), Material::Make({1, 1, 1, 1}, true));
    Object& away = engine.CreateObject("away");
    away.transform().SetPosition({0.8f, 0, 0});
    away.transform().SetEulerAngles({90, 0, 0});
    away.AddComponent<MeshRenderer>(meshes::Plane(), Material::Make({1, 1, 1, 1}, true));
    const Image img = Shot();
    Camera* cam = Camera::main();
    const Vec3 a = cam->WorldToScreenPoint({-0.8f, 0, 0}), b = cam->WorldToScreenPoint({0.8f, 0, 0});
    EXPECT_TRUE(Near(img.At(int(a.x), int(a.y)), {255, 255, 255}));
    EXPECT_TRUE(Near(img.At(int(b.x), int(b.y)), {0, 0, 0}));
}

TEST_F(GLRendererTest, DirectionalLightBrightensFacesTurnedToIt) {
    Start();
    MakeCamera({0, 0, 0, 1});
    // Chosen so that the sums come out plainly: a face turned fully to the light gets 0.2 + 0.8 =
    // 1.0, which is 255, and a face turned away keeps only the ambient 0.2, which is 51.
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    RenderSettings::lightColor = {1, 1, 1, 1};
    RenderSettings::lightIntensity = 0.8f;
    // The direction is the way the light travels: +z runs from the camera into the scene and so
    // strikes the near face, and -z strikes the far one.
    RenderSettings::lightDirection = {0, 0, 1};  // shines on the face the camera sees
    Cube({0, 0, 0}, {1, 1, 1, 1}, false);
    const Image lit = Shot();
    EXPECT_TRUE(Near(lit.At(80, 120), {255, 255, 255}, 3));
    RenderSettings::lightDirection = {0, 0, -1};
    const Image dark = Shot();
    EXPECT_TRUE(Near(dark.At(80, 120), {51, 51, 51}, 3));
}

TEST_F(GLRendererTest, FogTurnsFarObjectsIntoTheFogColour) {
    Start();
    Camera& cam = MakeCamera({0, 0, 0, 1});
    // The far slab is 100 units from the camera, so the far plane is put well beyond it; a clipped
    // slab would show black instead of fog.
    cam.farClipPlane = 500;
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.5f, 0.25f, 0.75f, 1};
    // The near cube is about 5 units away, before the fog's start, and keeps its red. The slab at
    // 100 is past the end at 50 and shows only the fog colour, (0.5, 0.25, 0.75) or (128, 64, 191)
    // in bytes.
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 50;
    Object& near = Cube({-0.8f, 0, 0}, {1, 0, 0, 1});
    Object& far = Cube({0, 0, 95}, {1, 0, 0, 1});
    // Large enough to fill the view behind the near cube, so the pixel at (130, 40) falls on the
    // slab.
    far.transform().SetLocalScale({300, 300, 1});
    (void)near;
    const Image img = Shot();
    const Vec3 n = cam.WorldToScreenPoint({-0.8f, 0, 0});
    EXPECT_TRUE(Near(img.At(int(n.x), int(n.y)), {255, 0, 0}));
    EXPECT_TRUE(Near(img.At(130, 40), {128, 64, 191}));
}

// One long strip from near the camera to past the fog's end: two triangles whose corners are unfogged
// and wholly fogged, so a fog clamped at the corners would tint all of it.
TEST_F(GLRendererTest, FogAlongOneLongSurfaceFollowsTheDistanceOfEachPixel) {
    Start();
    Camera& cam = MakeCamera({0, 0, 0, 1});
    cam.transform().SetPosition({0, 1, 0});
    cam.transform().LookAt({0, 0, 12});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0, 0, 1, 1};
    RenderSettings::fogStartDistance = 14;
    RenderSettings::fogEndDistance = 45;
    Object& strip = engine.CreateObject("strip");
    // A length of 70 centred on z = 35 runs from 0 to 70, which takes the strip from well before
    // the fog's start at 14 to well past its end at 45.
    strip.transform().SetPosition({0, 0, 35});
    strip.transform().SetLocalScale({4, 1, 70});
    strip.AddComponent<MeshRenderer>(meshes::Plane(), Material::Make({1, 1, 1, 1}, true));
    const Image img = Shot();
    // Distances are interpolated between the corners, a little long in the middle of the strip: a
    // fogged pixel is near, an unfogged one exact.
    for (const float z : {6.0f, 12.0f, 25.0f, 35.0f}) {
        const Vec3 at{0, 0, z};
        const Vec3 p = cam.WorldToScreenPoint(at);
        const float f = RenderSettings::FogFactor(glm::length(at - cam.transform().position()));
        // The surface is white and the fog pure blue, so blue stays at 255 while red and green
        // fall with the factor: 1 is white, 0 is all fog.
        const int white = int(std::lround(255 * f));
        // At z = 6 and 12 the distances are about 6.1 and 12.04, short of the start at 14, so the
        // factor is 1 and the pixel must be white to within 1. The points further along get the
        // wider tolerance of 16.
        EXPECT_TRUE(Near(img.At(int(p.x), int(p.y)), {white, white, 255}, f < 1 ? 16 : 1)) << "at " << z;
    }
}

TEST_F(GLRendererTest, SkyGradientRunsFromBottomToTopColour) {
    Start();
    Camera& cam = MakeCamera({0, 0, 0, 1});
    cam.clearFlags = Camera::ClearFlags::Sky;
    RenderSettings::skyTopColor = {0, 0, 1, 1};
    RenderSettings::skyBottomColor = {1, 1, 0, 1};
    const Image img = Shot();
    // Row 0 is the top of the picture and row 239 the bottom. Halfway between blue (0, 0, 255) and
    // yellow (255, 255, 0) lies an even grey of 128.
    EXPECT_TRUE(Near(img.At(80, 0), {0, 0, 255}, 4));
    EXPECT_TRUE(Near(img.At(80, 239), {255, 255, 0}, 4));
    EXPECT_TRUE(Near(img.At(80, 120), {128, 128, 128}, 4));
}

TEST_F(GLRendererTest, OverlayQuadsDrawOverTheSceneWithTexturesAndClipping) {
    Start();
    MakeCamera({0, 0, 1, 1});
    Cube({0, 0, 0}, {1, 0, 0, 1});
    // A 2x1 coverage texture: left texel full, right texel empty.
    const unsigned char coverage[2] = {255, 0};
    const TextureId text = renderer->CreateTexture(2, 1, TextureFormat::R8, coverage);
    // Id 0 stands for "no texture" in the batches below, so a real texture must never be given it.
    EXPECT_NE(text, 0u);

    DrawList2D list;
    // Appends a rectangle given as x, y, width and height: four corners clockwise from the top
    // left and two triangles over them. Indices count from the start of the whole list, hence the
    // base; the second quad starts at vertex 4. Each quad adds six indices, which is why the
    // batches begin at 0, 6 and 12.
    auto quad = [&list](Vec4 rect, Vec4 color, Vec2 uv0, Vec2 uv1) {
        const auto base = std::uint32_t(list.vertices.size());
        list.vertices.push_back({{rect.x, rect.y}, uv0, color});
        list.vertices.push_back({{rect.x + rect.z, rect.y}, {uv1.x, uv0.y}, color});
        list.vertices.push_back({{rect.x + rect.z, rect.y + rect.w}, uv1, color});
        list.vertices.push_back({{rect.x, rect.y + rect.w}, {uv0.x, uv1.y}, color});
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Top-left corner: a plain green quad, half transparent over blue.
    quad({0, 0, 40, 40}, {0, 1, 0, 0.5f}, {0, 0}, {1, 1});
    list.batches.push_back({0, false, 0, 6, false, {}});
    // Bottom-right: white text coverage, only the left half of the texture is solid.
    quad({120, 200, 40, 40}, {1, 1, 1, 1}, {0, 0}, {1, 1});
    // Takes the six indices from 6 on. The flag after the texture is set here because this texture
    // holds one channel of coverage: the colour comes from the vertices and the texel scales how
    // much of it shows.
    list.batches.push_back({text, true, 6, 6, false, {}});
    // A yellow quad over the whole screen, clipped to a small box in the top-right corner.
    quad({0, 0, 160, 240}, {1, 1, 0, 1}, {0, 0}, {1, 1});
    list.batches.push_back({0, false, 12, 6, true, {140, 0, 20, 20}});
    renderer->SubmitOverlay(list);

    const Image img = Shot();
    // Half green over blue: 0.5 * 255 is 128 in each of the two channels.
    EXPECT_TRUE(Near(img.At(10, 10), {0, 128, 128}, 8));
    // This quad is 40 wide from x = 120. Pixel 122 is about 6% across, inside the full left texel,
    // and pixel 157 about 94% across, inside the empty right one. Both keep away from the middle,
    // where filtering could mix the two.
    EXPECT_TRUE(Near(img.At(122, 220), {255, 255, 255}, 8));
    EXPECT_TRUE(Near(img.At(157, 220), {0, 0, 255}, 8));
    EXPECT_TRUE(Near(img.At(150, 10), {255, 255, 0}));
    EXPECT_TRUE(Near(img.At(130, 10), {0, 0, 255}));  // outside the clip
    EXPECT_TRUE(Near(img.At(80, 120), {255, 0, 0}));  // the scene stays under the overlay

    // Overlays last one frame.
    const Image next = Shot();
    EXPECT_TRUE(Near(next.At(150, 10), {0, 0, 255}));
    renderer->DestroyTexture(text);
}

TEST_F(GLRendererTest, ParticlesGlowAtTheirSystem) {
    Start();
    MakeCamera({0, 0, 0, 1});
    Object& o = engine.CreateObject("glow");
    auto& ps = o.AddComponent<ParticleSystem>();
    // With no speed and equal start and end sizes the five particles stay stacked at the origin,
    // so the middle pixel does not depend on time or on random directions.
    ps.startSpeed = 0;
    ps.startSize = 2;
    ps.endSize = 2;
    ps.startColor = ps.endColor = {1, 0.5f, 0, 1};
    ps.Emit(5);
    const Image img = Shot();
    const auto c = img.At(80, 120);
    // Limits and not exact values, because five soft particles lie over one another. Blue must
    // stay near 0, as the particle colour has none.
    EXPECT_GT(c[0], 200);
    EXPECT_GT(c[1], 90);
    EXPECT_LT(c[2], 10);
    EXPECT_TRUE(Near(img.At(2, 2), {0, 0, 0}));
    EXPECT_EQ(renderer->lastFrameStats().particles, 5);
}

TEST_F(GLRendererTest, PreparingTheDrawStatesDrawsNothingAndLeavesTheNextFrameAsItWas) {
    Start();
    // The scene mixes fog, a sky, a lit cube and a transparent one, so that a state left wrong by
    // the preparation has several kinds of drawing to show up in.
    RenderSettings::fog = true;
    Camera& camera = MakeCamera({0.2f, 0.3f, 0.4f, 1});
    camera.clearFlags = Camera::ClearFlags::Sky;
    Cube({0, 0, 0}, {1, 0, 0, 1}, false);
    Cube({1.5f, 0, 2}, {0, 1, 0, 0.5f});  // transparent
    const Image before = Shot();
    renderer->PrepareDrawStates();
    const std::string path = dir + "/prepared.png";
    std::string error;
    // Saved without running a frame in between, so this is still the picture from before the
    // preparation; anything drawn by it would show here.
    ASSERT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
    EXPECT_EQ(LoadPng(path).rgb, before.rgb);  // not one pixel drawn
    renderer->PrepareDrawStates();
    EXPECT_EQ(Shot().rgb, before.rgb);  // and every state it touched is back as a frame expects it
}

// A first picture needs only the overlay's program: until the others are linked, plain batches are drawn
// by it with the white picture, to the same pixels.
TEST_F(GLRendererTest, PlainOverlayBatchesLookTheSameBeforeAndAfterTheOtherProgramsAreLinked) {
    Start();
    // Builds and submits the overlay anew for each frame, because a submitted overlay is gone
    // after one.
    const auto frame = [&] {
        DrawList2D list;
        test_support::AddQuad(list, {10, 10, 100, 60}, {0.9f, 0.4f, 0.1f, 0.6f});
        list.batches.push_back({0, false, 0, 6, false, {}});
        renderer->SubmitOverlay(list);
        return Shot();
    };
    const Image first = frame();  // no camera: nothing else asked for a program
    // With no camera the quad lies over black, so each channel is colour times alpha: 0.9 * 0.6 *
    // 255 = 138, 0.4 * 0.6 * 255 = 61 and 0.1 * 0.6 * 255 = 15.
    EXPECT_TRUE(Near(first.At(50, 40), {138, 61, 15}, 3));
    renderer->PrepareDrawStates();
    EXPECT_EQ(frame().rgb, first.rgb);
}

TEST_F(GLRendererTest, OpenGlEsContextDrawsTheSameScene) {
    VideoOptions options;
    options.gles = true;
    Start(options);
    EXPECT_TRUE(renderer->gles());
    // The version string comes from the driver, so this shows that an ES context was really
    // created and the option not just remembered.
    EXPECT_NE(renderer->glVersion().find("OpenGL ES"), std::string::npos) << renderer->glVersion();
    MakeCamera({0, 0, 1, 1});
    Cube({0, 0, 0}, {1, 0, 0, 1});
    const Image img = Shot();
    EXPECT_TRUE(Near(img.At(80, 120), {255, 0, 0}));
    EXPECT_TRUE(Near(img.At(2, 2), {0, 0, 255}));
}

TEST_F(GLRendererTest, ScreenshotNeedsARenderedFrameAndAWritablePath) {
    Start();
    std::string error;
    // Tried before the first frame on purpose: there is no picture yet, and the call must say so
    // instead of writing an empty one.
    EXPECT_FALSE(renderer->SaveScreenshot(dir + "/early.png", &error));
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;
    engine.Frame();
    EXPECT_FALSE(renderer->SaveScreenshot(dir + "/missing/folder/x.png", &error));
    EXPECT_NE(error.find("missing/folder/x.png"), std::string::npos) << error;
    // The failed attempts must leave the renderer and its last frame usable, so the same frame is
    // now saved to a good path.
    EXPECT_TRUE(renderer->SaveScreenshot(dir + "/ok.png", &error)) << error;
}

TEST_F(GLRendererTest, AScreenshotReplacesASymlinkInsteadOfWritingThroughIt) {
    Start();
    MakeCamera({0, 0, 1, 1});
    engine.Frame();
    const std::string target = dir + "/elsewhere.txt", link = dir + "/shot.png";
    { std::ofstream(target) << "keep me"; }
    // The screenshot path is a link to a text file. Writing through it would destroy that file, so
    // the checks below want the link replaced by a real PNG and the text left as it was.
    std::filesystem::create_symlink(target, link);
    std::string error;
    ASSERT_TRUE(renderer->SaveScreenshot(link, &error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(Near(LoadPng(link).At(2, 2), {0, 0, 255}));
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

TEST_F(GLRendererTest, ScreenshotEveryNFramesWritesNumberedFiles) {
    VideoOptions options;
    options.screenshotEvery = 2;
    // SetUp creates only the parent folder; this one has to be made by the renderer's side when it
    // writes.
    options.screenshotDir = dir + "/frames";
    Start(options);
    MakeCamera({0, 1, 0, 1});
    for (int i = 0; i < 5; ++i) engine.Frame();
    // With a step of 2 the five frames leave files for numbers 2 and 4 but none for 3. The number
    // in the name is padded to six digits.
    EXPECT_TRUE(std::filesystem::exists(dir + "/frames/frame_000002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/frames/frame_000004.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/frames/frame_000003.png"));
    const Image img = LoadPng(dir + "/frames/frame_000004.png");
    EXPECT_TRUE(Near(img.At(5, 5), {0, 255, 0}));
}

TEST_F(GLRendererTest, ResizingTheWindowResizesTheFrame) {
    Start();
    MakeCamera({1, 1, 1, 1});
    engine.Frame();
    // The window is reached through the current GL context, so the size is changed behind the
    // renderer's back and the next frame has to notice it.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 100, 80);
    const Image img = Shot();
    EXPECT_EQ(img.width, 100);
    EXPECT_EQ(img.height, 80);
    EXPECT_EQ(Screen::width(), 100);
    EXPECT_EQ(Screen::height(), 80);
}

TEST_F(GLRendererTest, DemoSceneShowsSkyRoadRunnerAndGlowingGate) {
    VideoOptions options;
    // Neither value is one that Start() replaces, so the demo is drawn at 270 by 480.
    options.width = 270;
    options.height = 480;
    Start(options);
    Object& road = engine.CreateObject("Road");
    for (int i = 0; i < 20; ++i) {
        Object& piece = engine.CreateObject("Piece", &road.transform());
        // Twenty pieces, each 2 long and 2 apart, join into a road without gaps. At 0.5 high and
        // centred on 0, its top is at y = 0.25, the height sampled below.
        piece.transform().SetLocalPosition({0, 0, i * 2.0f});
        piece.transform().SetLocalScale({2.0f, 0.5f, 2.0f});
    }
    Object& runner = engine.CreateObject("Runner");
    runner.transform().SetPosition({0, 0.85f, 4});
    Object& gate = engine.CreateObject("Gate");
    gate.transform().SetPosition({0, 1, 20});
    tapway::demo::AddDemoVisuals(road, runner, gate);
    // Some frames pass first so that the effects have time to emit; the particle count at the end
    // depends on it.
    for (int i = 0; i < 30; ++i) engine.Frame();
    const Image img = Shot();
    Camera* cam = Camera::main();
    // The test made no camera itself, so the main one has to come from AddDemoVisuals.
    ASSERT_NE(cam, nullptr);
    // The colour at a world point. The clamp keeps a point that projects just outside the picture
    // from indexing past its edge.
    auto px = [&](const Vec3& world) {
        const Vec3 s = cam->WorldToScreenPoint(world);
        return img.At(std::clamp(int(s.x), 0, img.width - 1), std::clamp(int(s.y), 0, img.height - 1));
    };
    auto rgb = [](const Vec4& c) {
        return std::array<int, 3>{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
    };
    EXPECT_TRUE(Near(img.At(135, 0), rgb(RenderSettings::skyTopColor), 4));
    // The road in front of the runner is a cool green-blue, the runner's suit warm.
    const auto roadColour = px({0.6f, 0.25f, 6});
    EXPECT_GT(roadColour[1], roadColour[0]);
    const auto suit = px(runner.transform().position() + Vec3(0.24f, -0.3f, 0));
    EXPECT_GT(suit[0], suit[2] + 60);
    EXPECT_GT(renderer->lastFrameStats().particles, 0);
}

TEST_F(GLRendererTest, AWindowWithNoDisplayIsAClearErrorNotAnInvisibleWindow) {
    std::map<std::string, std::string> saved;
    // All three variables could lead SDL to a display or a chosen driver, so they are taken away
    // and the ones that were set are remembered.
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(name)) saved[name] = v;
        unsetenv(name);
    }
    VideoOptions options;
    options.headless = false;
    std::string error;
    // Calls StartVideo directly because the fixture's Start() forces off-screen video, and here a
    // real window must be asked for.
    const bool started = StartVideo(engine, options, &error);
    // Put back before the first check or skip can leave the test, so that later tests in this
    // process find their environment unchanged.
    for (auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    if (started) GTEST_SKIP() << "this machine has a display without X or Wayland";
    EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
    // A failed start must not leave a half-made renderer registered with the engine.
    EXPECT_EQ(engine.GetService<Renderer>(), nullptr);
}

// Writes down the focus and pause callbacks in the order they arrive, so a test can compare the
// whole sequence and also catch a callback that should not have come.
struct Notes : Behaviour<Notes> {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

TEST_F(GLRendererTest, WindowEventsReachInputAndTheEngine) {
    InputService& input = engine.AddService<InputService>();
    Start();
    // Run before the listener exists, so events queued by opening the window are handled without
    // being written down.
    engine.Frame();
    Notes& notes = engine.CreateObject("notes").AddComponent<Notes>();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
    // SDL_Event is a union, so it is cleared before reuse; otherwise bytes of the key event would
    // be read as window fields.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    engine.Frame();
    EXPECT_TRUE(input.keyDown(Key::Back));
    // Exactly one entry: losing the focus is reported as a blur and must not count as a pause too.
    EXPECT_EQ(notes.seen, (std::vector<std::string>{"blur"}));
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    engine.Frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace

namespace {

// Pixels of a tilted red square on blue that are neither colour: the blended steps along its edges.
int BlendedEdgePixels(int samples, std::string* log, SampleChoice* chosen = nullptr) {
    Engine engine;
    VideoOptions options;
    options.headless = false;
    options.offscreen = true;
    options.width = 160;
    options.height = 160;
    options.msaaSamples = samples;
    std::string error;
    if (!StartVideo(engine, options, &error)) {
        *log = error;
        return -1;
    }
    auto* renderer = dynamic_cast<GLRenderer*>(engine.GetService<Renderer>());
    if (chosen) *chosen = renderer->antialiasing();
    Object& cam = engine.CreateObject("camera");
    cam.transform().SetPosition({0, 0, -5});
    cam.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    Object& square = engine.CreateObject("square");
    // At 27 degrees no edge of the square runs along the pixel rows or columns, so each one
    // crosses pixels partway and has something to blend.
    square.transform().SetRotation(math::Euler(0, 0, 27));
    square.AddComponent<MeshRenderer>(meshes::Box(), Material::Make({1, 0, 0, 1}, true));
    engine.Frame();
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("render_msaa_" + std::to_string(::getpid()) + "_" + std::to_string(samples) + ".png"))
            .string();
    if (!renderer->SaveScreenshot(path, &error)) {
        *log = error;
        return -1;
    }
    const Image img = LoadPng(path);
    std::filesystem::remove(path);
    int blended = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto p = img.At(x, y);
            // A pixel counts when it is more than 8 away from both colours in some channel: an
            // even mix such as (128, 0, 128) counts, a slightly rounded red does not.
            if (!Near(p, {255, 0, 0}, 8) && !Near(p, {0, 0, 255}, 8)) ++blended;
        }
    return blended;
}

}  // namespace

TEST(GLRendererAntiAliasing, EdgesAreSmoothedAndCanBeSwitchedOff) {
    std::string log;
    const int off = BlendedEdgePixels(0, &log);
    ASSERT_GE(off, 0) << log;
    const int on = BlendedEdgePixels(4, &log);
    ASSERT_GE(on, 0) << log;
    EXPECT_EQ(off, 0) << "without multisampling every pixel is one colour or the other";
    // The limit of 40 is a floor and not an expected value, as the exact number of blended pixels
    // depends on the driver.
    EXPECT_GT(on, 40) << "with it the square's edges blend into the background";
}

// Left to the engine: smooth edges on a GPU, none on a software rasterizer (this machine's, in the tests).
TEST(GLRendererAntiAliasing, TheDefaultFollowsTheRenderer) {
    std::string log;
    SampleChoice chosen;
    const int blended = BlendedEdgePixels(kAutoSamples, &log, &chosen);
    ASSERT_GE(blended, 0) << log;
    ASSERT_FALSE(chosen.renderer.empty());
    // Which branch runs depends on the machine, so the choice is checked against the renderer's
    // own name, and the picture is then checked against the choice.
    if (IsSoftwareRasterizer(chosen.renderer)) {
        EXPECT_EQ(chosen.samples, 0) << chosen.why;
        EXPECT_EQ(blended, 0) << chosen.why;
    } else {
        EXPECT_GT(chosen.samples, 1) << chosen.why;
        EXPECT_GT(blended, 40) << chosen.why;
    }
}

namespace {

// The steps drawn off-screen into `target`, every frame captured into `dir`.
std::vector<FrameStats> DrawMenuSteps(VideoOptions::FrameTarget target, const std::string& dir,
                                      std::string* error) {
    VideoOptions options;
    options.offscreen = true;
    options.frameTarget = target;
    // Qualified, to reach the shared helper and not this wrapper of the same name.
    return test_support::DrawMenuSteps(options, dir, error);
}

using test_support::FramePath;
using test_support::MenuSteps;

}  // namespace

TEST_F(GLRendererTest, AnOpaqueBackdropHidesTheSceneWhichIsThenNotDrawnAndAStillFrameIsKept) {
    std::string error;
    const auto stats = DrawMenuSteps(VideoOptions::FrameTarget::OwnBuffer, dir, &error);
    // Fatal, because the lines below index into the results by step; a run cut short would be read
    // past its end.
    ASSERT_EQ(stats.size(), size_t(MenuSteps::kSteps)) << error;
    EXPECT_EQ(stats[0].covered, 1) << "the cube is in view but under the backdrop";
    EXPECT_EQ(stats[0].triangles, 0) << "no 3D triangle drawn";
    EXPECT_EQ(stats[0].keptFrames, 0);
    EXPECT_EQ(stats[1].keptFrames, 1) << "nothing changed: nothing drawn";
    EXPECT_EQ(stats[1].drawCalls, 0);
    EXPECT_EQ(stats[2].drawCalls, 1) << "the box moved: the picture's batch, far from it, is not drawn again";
    EXPECT_EQ(stats[3].keptFrames, 1);
    EXPECT_EQ(stats[4].keptFrames, 0) << "the texture changed under the same draw list";

    const Image first = LoadPng(FramePath(dir, 0));
    EXPECT_TRUE(Near(first.At(80, 20), {51, 51, 102}, 2)) << "the backdrop, not the cube or the blue";
    EXPECT_TRUE(Near(first.At(80, 120), {51, 51, 102}, 2));
    EXPECT_TRUE(Near(first.At(15, 110), {255, 128, 0}, 2));
    // Three quarters red over the backdrop (51, 51, 102): 191.25 + 12.75 = 204 for red, then a
    // quarter of 51 and of 102, which is 13 and 26.
    EXPECT_TRUE(Near(first.At(120, 200), {204, 13, 26}, 3)) << "3/4 red over the backdrop";
    const Image moved = LoadPng(FramePath(dir, 2));
    EXPECT_TRUE(Near(moved.At(15, 110), {51, 51, 102}, 2)) << "no trail where the box was";
    EXPECT_TRUE(Near(moved.At(65, 110), {255, 128, 0}, 2));
    const Image recoloured = LoadPng(FramePath(dir, 4));
    // The same mix with cyan texels: red keeps a quarter of 51, green is 191.25 + 12.75 = 204 and
    // blue 191.25 + 25.5 = 217.
    EXPECT_TRUE(Near(recoloured.At(120, 200), {13, 204, 217}, 3)) << "the new texels show";
    // After the panel slid away the frame is the one before it.
    EXPECT_EQ(LoadPng(FramePath(dir, 7)).rgb, recoloured.rgb);
}

TEST_F(GLRendererTest, IntoTheWindowTheKeptPictureShowsTheSameFramesAsOurOwnBuffer) {
    std::string error;
    const auto own = DrawMenuSteps(VideoOptions::FrameTarget::OwnBuffer, dir + "/own", &error);
    ASSERT_EQ(own.size(), size_t(MenuSteps::kSteps)) << error;
    const auto window = DrawMenuSteps(VideoOptions::FrameTarget::Window, dir + "/window", &error);
    ASSERT_EQ(window.size(), size_t(MenuSteps::kSteps)) << error;
    for (int step = 0; step < MenuSteps::kSteps; ++step) {
        const Image a = LoadPng(FramePath(dir + "/own", step)), b = LoadPng(FramePath(dir + "/window", step));
        // Two empty pictures would compare equal, so there must be pixels before the comparison
        // means anything.
        ASSERT_GT(a.rgb.size(), 0u) << step;
        EXPECT_EQ(a.rgb, b.rgb) << "frame " << step;
    }
    // Into the window a frame that changed whole is drawn straight; the next still one fills the picture,
    // which is kept and copied from then on.
    EXPECT_EQ(window[1].keptFrames, 0);
    EXPECT_EQ(window[3].keptFrames, 1) << "a still frame is the kept picture, copied";
    EXPECT_EQ(window[8].keptFrames, 0) << "the panel has just gone: the picture is drawn again";
    EXPECT_EQ(window[9].keptFrames, 1);
}

TEST_F(GLRendererTest, AGroundFillingTheViewHidesTheSkyWhichIsThenNotDrawn) {
    Start();
    Camera& cam = BlueSkyCamera();
    Object& ground = WideGround();
    ground.AddComponent<MeshRenderer>(meshes::Plane(), Material::Make({0, 1, 0, 1}, true));
    struct Case {
        const char* what;
        Vec3 eye;
        Vec3 lookAt;
        bool skyDrawn;
        std::array<int, 3> top;  // the top middle pixel
    };
    const Case cases[] = {
        {"looking down on it: ground everywhere, no sky drawn", {0, 5, 0}, {0, 0, 2}, false, {0, 255, 0}},
        {"looking at the horizon: the sky shows above it", {0, 1, 0}, {0, 1, 10}, true, {0, 0, 255}},
        {"from below: its back is culled, the sky everywhere", {0, -5, 0}, {0, 0, 2}, true, {0, 0, 255}},
        {"a corner of the view past its edge", {48, 5, 0}, {52, 0, 2}, true, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        cam.transform().SetPosition(c.eye);
        cam.transform().LookAt(c.lookAt);
        const Image img = Shot();
        EXPECT_TRUE(Near(img.At(80, 2), c.top)) << c.what;
        // The ground is one draw call and the sky the other. From below the ground is still
        // submitted, though its culled back leaves no pixel, so that case counts 2 as well.
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.skyDrawn ? 2 : 1) << c.what;
    }
    // Mirrored (a negative scale): still seen from its front, still hiding the sky.
    ground.transform().SetLocalScale({-100, 1, 100});
    cam.transform().SetPosition({0, 5, 0});
    cam.transform().LookAt({0, 0, 2});
    const Image mirrored = Shot();
    EXPECT_TRUE(Near(mirrored.At(80, 2), {0, 255, 0}));
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
}

TEST_F(GLRendererTest, AnUnseenGroundHidesWhatSinksUnderItAndLetsTheBackgroundShow) {
    Start();
    Camera& cam = BlueSkyCamera();
    Object& ground = WideGround();
    // A mask in place of a MeshRenderer: it hides things as a floor would but has no colour of its
    // own, so the background shows where the ground is.
    FloorMask& floor = ground.AddComponent<FloorMask>();
    // A tall column through the ground, its near face towards the camera.
    Object& column = Cube({0, 0, 4}, {1, 0, 0, 1});
    column.transform().SetLocalScale({1, 4, 1});
    struct Case {
        const char* what;
        bool floorOn;
        Vec3 eye;
        float columnY;
        std::array<int, 3> above, below;  // the near face over and under the ground's height
        std::array<int, 3> top;           // the top middle pixel
        int drawCalls;                    // the sky is one
    };
    const std::array<int, 3> red{255, 0, 0}, black{0, 0, 0}, blue{0, 0, 255};
    // From above the floor fills the view, so no sky is drawn, the black clear colour remains, and
    // the column is the one draw call. Without the floor, or from under it, sky and column make 2.
    // In the last case the column is 4 high and centred at -2.5, so its top is at -0.5, below the
    // ground, and nothing is left to draw.
    const Case cases[] = {
        {"seen from above: cut at the ground, the background around",
         true,
         {0, 5, 0},
         0,
         red,
         black,
         black,
         1},
        {"no ground: all of it, on the sky", false, {0, 5, 0}, 0, red, red, blue, 2},
        {"seen from under the ground: nothing hidden", true, {0, -5, 0}, 0, red, red, blue, 2},
        {"wholly under it: not drawn at all", true, {0, 5, 0}, -2.5f, black, black, black, 0},
    };
    for (const Case& c : cases) {
        floor.SetEnabled(c.floorOn);
        column.transform().SetPosition({0, c.columnY, 4});
        cam.transform().SetPosition(c.eye);
        cam.transform().LookAt({0, 0, 4});
        const Image img = Shot();
        for (const float y : {1.0f, -1.0f}) {
            // The column is 1 deep and centred at z = 4, so its near face is at 3.5; 3.49 is just
            // in front of it. One point lies above the ground's height and one below, both within
            // the column's reach of 2 when it is centred at 0.
            const Vec3 p = cam.WorldToScreenPoint({0, y, 3.49f});
            EXPECT_TRUE(Near(img.At(int(p.x), int(p.y)), y > 0 ? c.above : c.below)) << c.what << ", y " << y;
        }
        EXPECT_TRUE(Near(img.At(80, 2), c.top)) << c.what;
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.drawCalls) << c.what;
    }
}

TEST_F(GLRendererTest, ASolidFigureDrawsTheSamePixelsWithoutItsHiddenTriangles) {
    Start();
    Camera& cam = MakeCamera({0.7f, 0.8f, 0.9f, 1});
    // A thin slab over a slightly narrower body, as a road piece is built; a row of them end to end.
    const std::vector<meshes::Part> parts = {
        {meshes::RoundedBox(0.06f), {0, 0.26f, 0}, {1.4f, 0.084f, 1.4f}, {0, 0, 0}, {0.9f, 0.85f, 0.7f, 1}},
        {meshes::RoundedBox(0.06f), {0, 0.12f, 0}, {1.37f, 0.216f, 1.37f}, {0, 0, 0}, {0.5f, 0.4f, 0.3f, 1}},
    };
    // Both meshes come from the same parts. The body's top at 0.12 + 0.108 = 0.228 is sunk into
    // the slab, whose underside is at 0.26 - 0.042 = 0.218, so there are triangles that cannot be
    // seen from outside.
    const MeshPtr all = meshes::Compose(parts), solid = meshes::ComposeSolid(parts);
    // If nothing had been removed, the two pictures would match without proving anything.
    ASSERT_LT(solid->triangleCount(), all->triangleCount());
    std::vector<MeshRenderer*> pieces;
    for (int k = 0; k < 4; ++k) {
        Object& o = engine.CreateObject("piece");
        // The spacing equals the slab's length of 1.4, so neighbouring pieces touch.
        o.transform().SetPosition({0, 0, 1.4f * float(k)});
        pieces.push_back(&o.AddComponent<MeshRenderer>(all, Material::Make({1, 1, 1, 1})));
    }
    struct View {
        const char* what;
        Vec3 eye, lookAt;
    };
    const View views[] = {
        {"from behind and above, as in play", {0, 2.5f, -3}, {0, 0.3f, 2}},
        {"low, along the top", {0.2f, 0.35f, -2}, {0, 0.3f, 3}},
        {"from the side, level with the body", {3, 0.15f, 2}, {0, 0.15f, 2}},
        {"down on a corner", {1.2f, 1.5f, -1}, {0.7f, 0.3f, -0.7f}},
        {"from straight above", {0, 4, 2.1f}, {0, 0, 2.11f}},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        cam.transform().SetPosition(v.eye);
        cam.transform().LookAt(v.lookAt);
        for (MeshRenderer* r : pieces) r->mesh = all;
        const Image before = Shot();
        // Only the mesh is swapped; objects, material and camera stay as they were, so a differing
        // pixel can come only from the removed triangles.
        for (MeshRenderer* r : pieces) r->mesh = solid;
        const Image after = Shot();
        ASSERT_EQ(before.rgb.size(), after.rgb.size());
        int differ = 0, lit = 0;
        for (int y = 0; y < before.height; ++y)
            for (int x = 0; x < before.width; ++x) {
                differ += before.At(x, y) != after.At(x, y);
                // Counts pixels that are not the background, which is (0.7, 0.8, 0.9) in bytes. It
                // guards against a view that misses the pieces, where two empty pictures would
                // agree.
                lit += !Near(before.At(x, y), {178, 204, 230}, 2);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(lit, 200) << "the pieces are in view";
    }
}
