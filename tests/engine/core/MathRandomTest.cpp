/*
 * Checks the random ranges and the math helpers against values worked out by hand. Random keeps
 * its state globally, so the tests seed it before drawing; floating-point results are compared
 * within small tolerances.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, RangesFollowTheirBoundsAndSeedsRepeat) {
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive for integers: 101 never comes up, and 2000 draws must reach
        // all of 1 to 100.
        const int v = Random::Range(1, 101);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(Random::Range(5, 5), 5);  // empty range
    EXPECT_EQ(Random::Range(0, 1), 0);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        // Unlike the integer range, the float one may return either bound.
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    Random::InitState(7);
    const int a = Random::Range(0, 1000000);
    const float fa = Random::Value();
    Random::InitState(7);
    // The draws must be repeated in the same order, as both kinds advance the same seeded
    // sequence.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), fa);
}

TEST(Math, HeadingsAndRotations) {
    const Vec3 right = math::Yaw(90) * math::Forward;
    EXPECT_NEAR(right.x, 1, 1e-6);
    EXPECT_NEAR(right.z, 0, 1e-6);
    const Vec3 left = math::Yaw(-90) * math::Forward;
    EXPECT_NEAR(left.x, -1, 1e-6);
    const Vec3 e = math::EulerAngles(math::Euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    const Quat look = math::LookRotation({1, 0, 0});
    EXPECT_NEAR((look * math::Forward).x, 1, 1e-5);

    Vec3 p{0, 0, 5};
    Quat r = math::Identity();
    // Changes p and r in place: a quarter turn about the up axis carries (0, 0, 5) to (5, 0, 0).
    math::RotateAround(p, r, {0, 0, 0}, math::Up, 90);
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        // The velocity v is carried from call to call. 200 steps of 0.02 s make 4 s, over thirteen
        // times the smoothing time of 0.3 s.
        x = math::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3);
}
