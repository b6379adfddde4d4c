/*
 * Runs the demo scene with a physics service and no other added service, then searches the event
 * texts that the scene leaves in a report. The service is added first, the scene is registered and
 * loaded next, and Run comes last. The whole sequence is repeated in a second engine, whose event
 * list must equal the first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/tapway/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
// Looks for a substring, so a test can name the telling part of an event and leave out the rest.
bool Mentions(const tapway::demo::DemoReport& r, const std::string& text) {
    return std::any_of(r.events.begin(), r.events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}
}  // namespace

TEST(DemoScene, RunnerLandsRunsThroughTheGateAndThePauseFreezesGameTime) {
    Engine engine;
    engine.AddService<PhysicsService>();
    tapway::demo::DemoReport report;
    tapway::demo::RegisterDemoScene(engine, report, nullptr);
    engine.scenes().LoadScene("Demo");
    engine.Run(1200);
    EXPECT_TRUE(Mentions(report, "landed"));
    EXPECT_TRUE(Mentions(report, "(tag Player) entered the gate"));
    // The text pins two decimals: a clock that moved 0.01 s during the pause would fail here.
    EXPECT_TRUE(Mentions(report, "stood still, game clock moved 0.00 s"));
    EXPECT_TRUE(Mentions(report, "ran off the road's end"));
    // Same seed and inputs, same run.
    Engine again;
    again.AddService<PhysicsService>();
    tapway::demo::DemoReport second;
    tapway::demo::RegisterDemoScene(again, second, nullptr);
    again.scenes().LoadScene("Demo");
    again.Run(1200);
    // Compares count, order and full text, so a changed number inside one event is enough to fail.
    EXPECT_EQ(report.events, second.events);
}
