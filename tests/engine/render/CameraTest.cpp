/*
 * Checks Camera's conversions between world, viewport and screen points, its rays, its view angles
 * and the choice of main camera. The fixture sets a 200 by 400 screen before each test, and the
 * expected numbers rest on that size and its aspect of 0.5. Screen y grows downward from the top,
 * viewport y grows upward, and z carries the depth in front of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& got, const Vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << "x";
    EXPECT_NEAR(got.y, want.y, tol) << "y";
    EXPECT_NEAR(got.z, want.z, tol) << "z";
}

struct CameraTest : testing::Test {
    Engine engine;
    void SetUp() override { Screen::SetSize(200, 400); }
    // Each call adds another camera object to the same engine, so a test can have several at once.
    // The yaw is in degrees.
    Camera& Make(const Vec3& at = {0, 0, 0}, float yaw = 0) {
        Object& o = engine.CreateObject("cam");
        o.transform().SetPositionAndRotation(at, math::Yaw(yaw));
        return o.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenAndViewportPointsConvertBothWays) {
    Camera& cam = Make();
    // Worked through for the third case: x is 100 / 200 = 0.5, and y is flipped, 1 - 100 / 400 =
    // 0.75.
    struct Case {
        Vec3 screen, viewport;
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}},              // top-left pixel corner is the viewport's top
        {{200, 400, 0}, {1, 0, 0}},          // bottom-right
        {{100, 100, 7}, {0.5f, 0.75f, 7}},   // depth passes through
        {{-20, 600, 0}, {-0.1f, -0.5f, 0}},  // off screen stays linear
    };
    for (const Case& c : cases) {
        ExpectNear(cam.ScreenToViewportPoint(c.screen), c.viewport);
        ExpectNear(cam.ViewportToScreenPoint(c.viewport), c.screen);
    }
    // An explicit target size replaces the screen's.
    cam.SetPixelSize(1000, 100);
    // 1 - 25 / 100 = 0.75; measured against the screen's height of 400 it would be 0.9375.
    ExpectNear(cam.ScreenToViewportPoint({500, 25, 0}), {0.5f, 0.75f, 0});
}

TEST_F(CameraTest, PerspectiveProjectionPutsTheViewEdgesAtTheScreenEdges) {
    Camera& cam = Make();
    cam.fieldOfView = 60;
    // Half the view's height at depth 10, about 5.77. The half width is that times the aspect,
    // about 2.89.
    const float half = 10 * std::tan(glm::radians(30.0f));
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {100, 200, 10});
    ExpectNear(cam.WorldToScreenPoint({0, half, 10}), {100, 0, 10});
    ExpectNear(cam.WorldToScreenPoint({half * 0.5f, 0, 10}), {200, 200, 10});  // aspect 0.5
    // Left-handed: +x is on the right, and twice as far away is half as far off centre.
    ExpectNear(cam.WorldToScreenPoint({half * 0.5f, 0, 20}), {150, 200, 20});
}

// A narrow picture widens the vertical angle until it sees the least horizontal angle asked for; a wide one
// keeps its vertical angle.
TEST_F(CameraTest, NarrowPictureWidensToTheLeastHorizontalAngle) {
    Camera& cam = Make();
    cam.fieldOfView = 55;
    cam.minHorizontalFieldOfView = 44;
    struct Case {
        int width, height;
        float horizontalHalf;  // degrees from the middle to the right edge
    };
    // A vertical half angle of 27.5 degrees at 1280 by 720 gives about 42.8 degrees across, well
    // above the 22 asked for, so nothing is widened.
    const float wideHalf = glm::degrees(std::atan(std::tan(glm::radians(27.5f)) * 1280 / 720));
    // At 540 by 960 a vertical angle of 55 would show only about 16.3 degrees to each side.
    // Reaching 22 takes a vertical angle of about 71.4.
    for (const Case& c : {Case{540, 960, 22}, Case{1280, 720, wideHalf}}) {
        cam.SetPixelSize(c.width, c.height);
        // A point at exactly this angle must land on the right edge, where viewport x is 1.
        const float x = 10 * std::tan(glm::radians(c.horizontalHalf));
        EXPECT_NEAR(cam.WorldToViewportPoint({x, 0, 10}).x, 1.0f, 1e-4f) << c.width << "x" << c.height;
    }
    cam.SetPixelSize(1280, 720);
    EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 55);
    cam.minHorizontalFieldOfView = 0;
    cam.SetPixelSize(540, 960);
    EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 55) << "off unless asked for";
}

// With size 5 the view reaches 5 up and, at aspect 0.5, 2.5 sideways. Doubling the size halves the
// offset on screen: y = 5 moves from row 0 to row 100.
TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAtAnyDepth) {
    Camera& cam = Make();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    for (float depth : {1.0f, 50.0f}) {
        ExpectNear(cam.WorldToScreenPoint({0, 5, depth}), {100, 0, depth});
        ExpectNear(cam.WorldToScreenPoint({-2.5f, -5, depth}), {0, 400, depth});
    }
    cam.orthographicSize = 10;
    ExpectNear(cam.WorldToScreenPoint({0, 5, 3}), {100, 100, 3});
}

TEST_F(CameraTest, TurnedAndMovedCameraSeesFromItsOwnPose) {
    // Yaw 90 looks along +x; its right is then -z.
    Camera& cam = Make({0, 2, 0}, 90);
    ExpectNear(cam.WorldToScreenPoint({10, 2, 0}), {100, 200, 10});
    EXPECT_GT(cam.WorldToScreenPoint({10, 2, -1}).x, 100);
    EXPECT_LT(cam.WorldToScreenPoint({10, 3, 0}).y, 200);
    EXPECT_LT(cam.WorldToScreenPoint({-10, 2, 0}).z, 0);  // behind
}

TEST_F(CameraTest, RaysAndWorldPointsReturnToTheirScreenPoints) {
    for (bool ortho : {false, true}) {
        Camera& cam = Make({1, 3, -4}, 30);
        // Replaces the yaw from Make with a pitch and a yaw together, so both axes are exercised.
        cam.transform().SetRotation(math::Euler(20, 30, 0));
        cam.orthographic = ortho;
        for (Vec3 s : {Vec3(0, 0, 5), Vec3(100, 200, 12), Vec3(37, 390, 2.5f)}) {
            const Vec3 world = cam.ScreenToWorldPoint(s);
            ExpectNear(cam.WorldToScreenPoint(world), s, 2e-2f);
            const Ray ray = cam.ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-4f);
            // The point lies 9 along the ray, not at the depth of s, so x and y are compared and z
            // is not.
            const Vec3 back = cam.WorldToScreenPoint(ray.GetPoint(9));
            EXPECT_NEAR(back.x, s.x, 2e-2f);
            EXPECT_NEAR(back.y, s.y, 2e-2f);
        }
        engine.Destroy(cam.gameObject());
        engine.Frame();
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneOnAnActiveObject) {
    // main() is static, so this relies on cameras from earlier tests having gone with their
    // engines.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& off = Make();
    off.SetEnabled(false);
    Camera& hidden = Make();
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& second = Make();
    Camera& third = Make();
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &third);
    // The order is that of creation, not of enabling: the oldest camera takes over again as soon
    // as it is enabled.
    off.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &off);
}

}  // namespace
