/*
 * Runs the physics service inside a real engine, frame by frame, and compares positions,
 * velocities and trigger callbacks with values worked out from the sizes of the shapes. Tests
 * build their world from a flat box and an upright capsule, then step it with Seconds(), at 60
 * frames a second. Changes made through transforms, velocities or components between frames must
 * show up in the simulation. Most expected heights are the top of the ground plus half the
 * capsule's height.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"

using namespace engine;

namespace {
// Records names and tags as text when the callback comes, so the log does not depend on the other
// object living on.
struct TriggerLog : Behaviour<TriggerLog> {
    std::vector<std::string> entered;  // "<object name>/<tag>"
    int exits = 0;
    void OnTriggerEnter(Collider& other) override {
        entered.push_back(other.gameObject().name() + "/" + other.gameObject().tag());
    }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    // Declared after the engine because its initialiser uses it. The service is held by reference.
    PhysicsService& physics = engine.AddService<PhysicsService>();

    Object& Ground(float y = 0) {
        Object& g = engine.CreateObject("ground");
        g.transform().SetPosition({0, y, 0});
        // The box is centred on the object, so its top lies half a unit above y.
        g.AddComponent<BoxCollider>().size = {4, 1, 40};
        return g;
    }
    Object& Runner(const Vec3& at, const std::string& tag = "Player") {
        Object& p = engine.CreateObject("runner");
        p.SetTag(tag);
        p.transform().SetPosition(at);
        auto& cap = p.AddComponent<CapsuleCollider>();
        cap.radius = 0.25f;
        cap.height = 1.0f;
        // Without friction the ground does not slow a body whose velocity a test writes.
        cap.friction = 0;
        auto& rb = p.AddComponent<Rigidbody>();
        // The capsule has to stay upright: lying on its side it would rest at its radius of 0.25
        // above the ground, not at 0.5.
        rb.freezeRotation = true;
        return p;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair below a whole number does
        // not lose one. 0.1 seconds are 6 frames.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Frame();
    }
};
}  // namespace

TEST_F(PhysicsTest, BodyFallsOntoTheGroundAndRests) {
    Ground();
    Object& r = Runner({0, 3, 0});
    Seconds(2);
    // Ground top at 0.5, capsule half height 0.5.
    EXPECT_NEAR(r.transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(r.GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.2f);
}

TEST_F(PhysicsTest, MoreBodiesTouchingAtOnceThanTheContactPoolsHoldAllRest) {
    Object& ground = Ground();
    ground.GetComponent<BoxCollider>()->size = {44, 1, 44};
    std::vector<Object*> runners;
    // Positions run from -19 to 19 in steps of 2, well inside a ground that reaches 22 each way.
    // Capsules 0.5 wide leave gaps of 1.5, so they never touch each other.
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)  // 400 contacts with the ground, apart from each other
            runners.push_back(&Runner({float(x) * 2 - 19, 1.5f, float(z) * 2 - 19}));
    Seconds(1.5);
    for (Object* r : runners) {
        // The printed x tells which column of the grid failed.
        ASSERT_NEAR(r->transform().position().y, 1.0f, 0.05f) << r->transform().position().x;
        ASSERT_NEAR(r->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.2f);
    }
}

TEST_F(PhysicsTest, VelocityWrittenEachFrameMovesAtThatSpeed) {
    Ground();
    Object& r = Runner({0, 1.0f, 0});
    auto* rb = r.GetComponent<Rigidbody>();
    // The body settles first, so the start position is taken from steady contact.
    Seconds(0.5);
    const float z0 = r.transform().position().z;
    for (int i = 0; i < 60; ++i) {
        // The vertical part is written back unchanged, so gravity and the ground keep their say.
        // Two units a second for 60 frames give the 2 units expected.
        rb->SetVelocity({0, rb->velocity().y, 2.0f});
        engine.Frame();
    }
    EXPECT_NEAR(r.transform().position().z - z0, 2.0f, 0.1f);
}

TEST_F(PhysicsTest, KinematicBodyHoldsStillAndResumesWhenDynamic) {
    Object& r = Runner({0, 5, 0});
    auto* rb = r.GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    Seconds(1);
    EXPECT_FLOAT_EQ(r.transform().position().y, 5.0f);
    rb->SetVelocity({0, -3, 0});  // ignored while kinematic
    EXPECT_EQ(rb->velocity(), Vec3(0));
    // Teleporting a kinematic body moves it.
    r.transform().SetPosition({1, 6, 0});
    Seconds(0.1);
    EXPECT_FLOAT_EQ(r.transform().position().x, 1.0f);
    rb->SetKinematic(false);
    Seconds(0.5);
    // It starts again from height 6, so being below 5.5 means that it has really begun to fall.
    EXPECT_LT(r.transform().position().y, 5.5f);
}

TEST_F(PhysicsTest, TriggerEnterNamesTheOtherColliderAndItsTag) {
    Object& jewel = engine.CreateObject("jewel");
    jewel.transform().SetPosition({0, 1, 3});
    auto& sphere = jewel.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    auto& log = jewel.AddComponent<TriggerLog>();

    Object& stranger = engine.CreateObject("rock");  // no rigid body: never reported
    stranger.transform().SetPosition({0.8f, 1, 3});  // overlaps the jewel, clear of the runner
    stranger.AddComponent<BoxCollider>();

    Object& r = Runner({0, 1, 0});
    auto& runnerLog = r.AddComponent<TriggerLog>();
    auto* rb = r.GetComponent<Rigidbody>();
    // There is no ground here; without gravity the runner keeps its height and passes straight
    // through the jewel.
    rb->useGravity = false;
    Seconds(0.1);
    for (int i = 0; i < 120; ++i) {
        // Four units a second for 120 frames carry it about 8 units, in at one side of the jewel
        // at z = 3 and out at the other, hence one enter and one exit.
        rb->SetVelocity({0, 0, 4});
        engine.Frame();
    }
    ASSERT_EQ(log.entered.size(), 1u);
    // A single entry also shows that the rock, which overlaps the jewel all along, was not
    // reported.
    EXPECT_EQ(log.entered[0], "runner/Player");
    EXPECT_EQ(log.exits, 1);
    ASSERT_EQ(runnerLog.entered.size(), 1u);
    // Both sides are told, each about the other. The jewel never got a tag and shows the default
    // one.
    EXPECT_EQ(runnerLog.entered[0], "jewel/Untagged");
}

TEST_F(PhysicsTest, UntaggedBodyStillReportsAndGameDecidesByTag) {
    Object& finish = engine.CreateObject("finish");
    finish.transform().SetPosition({0, 1, 0});
    auto& box = finish.AddComponent<BoxCollider>();
    box.isTrigger = true;
    // The volume surrounds the runner from the start, so an overlap that exists in the first step
    // has to count as entering.
    box.size = {2, 2, 2};
    auto& log = finish.AddComponent<TriggerLog>();
    Object& r = Runner({0, 1, 0}, "Companion");
    r.GetComponent<Rigidbody>()->useGravity = false;
    Seconds(0.1);
    ASSERT_EQ(log.entered.size(), 1u);
    EXPECT_EQ(log.entered[0], "runner/Companion");
}

TEST_F(PhysicsTest, DestroyedTriggerStopsReportingAndLeavesTheWorld) {
    Object& t = engine.CreateObject("t");
    t.AddComponent<BoxCollider>().isTrigger = true;
    Ground(-5);
    Seconds(0.1);
    // Only the difference is compared, so the test does not depend on how many bodies the world
    // holds in total.
    const size_t before = physics.bodyCount();
    engine.Destroy(t);
    Seconds(0.1);
    // A trigger without a Rigidbody still takes up one body in the world, and that one has to go.
    EXPECT_EQ(physics.bodyCount(), before - 1);
}

TEST_F(PhysicsTest, ImpulseAddsToTheWrittenVelocity) {
    Object& r = Runner({0, 1, 0});
    auto* rb = r.GetComponent<Rigidbody>();
    rb->useGravity = false;
    Seconds(0.1);
    const float x0 = r.transform().position().x;
    rb->SetVelocity({0, 0, 0});
    // The impulse comes after the velocity write and must add to it. At 1 unit a second the body
    // covers 1 unit in the second that follows.
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);  // 1 unit/s on a mass of 1
    Seconds(1.0);
    EXPECT_NEAR(r.transform().position().x - x0, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, AttachedRigidbodyFollowsTheBodiesAddedAndDestroyedOnTheObject) {
    // Each step asks again; the answer must change as soon as the object's components do.
    Object& o = engine.CreateObject("piece");
    Collider& collider = o.AddComponent<BoxCollider>();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    // A frame passes with the collider alone, so the answer "none" has been given before a body
    // appears.
    engine.Frame();
    Rigidbody& first = o.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.attachedRigidbody(), &first) << "a body added later";
    Rigidbody& second = o.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.attachedRigidbody(), &first) << "the first body stays the one";
    engine.Destroy(first);
    // No frame has run since Destroy, so the component still exists but must already be passed
    // over.
    EXPECT_EQ(collider.attachedRigidbody(), &second) << "a body on its way out no longer counts";
    engine.Frame();
    EXPECT_EQ(collider.attachedRigidbody(), &second);
    engine.Destroy(second);
    engine.Frame();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr) << "none left";
    o.AddComponent<TriggerLog>();
    // Adding a component of another kind must not be taken for a new body.
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, StaticPieceMovedByGameCodeHoldsTheBodyWhereItNowIs) {
    Object& ground = Ground();
    Object& r = Runner({0, 3, 0});
    Seconds(2);
    ASSERT_NEAR(r.transform().position().y, 1.0f, 0.05f);
    // Moved away sideways: the body falls; moved under it again lower down: it lands there.
    ground.transform().SetPosition({10, 0, 0});
    // The ground is 4 wide and now spans x from 8 to 12, clear of the runner at 0.
    Seconds(0.5);
    EXPECT_LT(r.transform().position().y, 0.0f) << "nothing holds it any more";
    const float y = r.transform().position().y;
    ground.transform().SetPosition({0, y - 3, 0});
    Seconds(2);
    // The ground's centre is at y - 3 and its top at y - 2.5, so the capsule's centre rests at y -
    // 2.
    EXPECT_NEAR(r.transform().position().y, y - 2, 0.05f);
    EXPECT_NEAR(r.GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.2f);
    // Made three times as thick, it holds the body dropped onto it a unit higher.
    ground.transform().SetLocalScale({1, 3, 1});
    r.transform().SetPosition({0, y + 1, 0});
    Seconds(2);
    // Scaled by 3, the box reaches 1.5 above its centre at y - 3. The top is then y - 1.5, and the
    // capsule rests at y - 1.
    EXPECT_NEAR(r.transform().position().y, y - 1, 0.05f);
}

TEST_F(PhysicsTest, TriggerVolumeMovedOntoAWaitingBodyReportsItThere) {
    Object& finish = engine.CreateObject("finish");
    finish.transform().SetPosition({0, 1, 20});
    auto& box = finish.AddComponent<BoxCollider>();
    box.isTrigger = true;
    auto& log = finish.AddComponent<TriggerLog>();
    Object& r = Runner({0, 1, 0});
    r.GetComponent<Rigidbody>()->useGravity = false;
    Seconds(0.5);
    ASSERT_TRUE(log.entered.empty());
    // Only the volume moves while the runner hangs still, so the report must come from the
    // trigger's new place and not from any motion of the body.
    finish.transform().SetPosition({0, 1, 0});
    Seconds(0.1);
    ASSERT_EQ(log.entered.size(), 1u);
    EXPECT_EQ(log.entered[0], "runner/Player");
    finish.transform().SetPosition({0, 1, -20});
    Seconds(0.1);
    EXPECT_EQ(log.exits, 1);
}
