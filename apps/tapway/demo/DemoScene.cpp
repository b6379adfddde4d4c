/*
 * Builds a small physics scene and lets three behaviours tell what happens in it through one
 * shared DemoReport. Build makes the road, gate, runner and clock object, gives the behaviours the
 * report and calls `decorate` last, when the three pointers in DemoParts are set. The runner
 * drops, runs through the gate and off the road's end, while DemoPause stops the clock on the way.
 * Their messages go through Note, which keeps them in order and logs them too.
 */
#include "apps/tapway/demo/DemoScene.h"

#include <iomanip>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/DataManager.h"

namespace tapway::demo {
namespace {
using namespace engine;

std::string Stamp(const char* what, float value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << what << value;
    return out.str();
}

void Note(DemoReport& report, const std::string& text) {
    report.events.push_back(text);
    log::Info("demo: ", text);
}

// Drops, lands, then runs forward on its own.
class DemoRunner : public Behaviour<DemoRunner> {
  public:
    // Used without a null test, so it must be set right after the component is added, as Build
    // does.
    DemoReport* report = nullptr;
    float speed = 3.0f;

    void Start() override { body_ = GetComponent<Rigidbody>(); }
    void Update() override {
        if (!body_) return;
        const Vec3 p = transform().position();
        // Both tests are needed: speed alone would pass at the start, at y = 3 before the fall,
        // and height alone during it. The road's top is at 0.25, so a capsule 1.2 high rests with
        // its centre near 0.85, under the limit.
        if (!landed_ && p.y < 1.2f && std::abs(body_->velocity().y) < 0.05f) {
            landed_ = true;
            Note(*report, Stamp("runner landed on the road at y = ", p.y));
        }
        // Set again each frame to hold the pace; the vertical part is kept so that gravity still
        // acts.
        if (landed_ && !fell_) body_->SetVelocity({0, body_->velocity().y, speed});
        if (!fell_ && p.y < -2.0f) {
            fell_ = true;
            Note(*report, Stamp("runner ran off the road's end at z = ", p.z));
        }
    }

  private:
    Ref<Rigidbody> body_;
    bool landed_ = false;
    bool fell_ = false;
};

class DemoGate : public Behaviour<DemoGate> {
  public:
    DemoReport* report = nullptr;
    // Whatever collider enters is counted; the tag is printed, not tested.
    void OnTriggerEnter(Collider& other) override {
        const Object& o = other.gameObject();
        Note(*report,
             Stamp(("'" + o.name() + "' (tag " + o.tag() + ") entered the gate at game time ").c_str(),
                   Time::time()));
        // Each pass through the gate is worth a diamond, kept in the save file across runs.
        if (auto* store = tapway::DataManager::Instance()) {
            store->UpdateCurrencyPoints(1);
            Note(*report, "diamonds in the save: " + std::to_string(store->ReturnCurrencyPoints()));
        }
    }
};

// Stops the clock for a second of real time and checks that game-time waits stand still meanwhile.
class DemoPause : public Behaviour<DemoPause> {
  public:
    DemoReport* report = nullptr;
    void Start() override { StartRoutine("pause", Pause()); }

  private:
    // GameWait starts after the clock has stopped, so none of its 0.5 s may pass during the pause.
    // The pause itself waits in real time, as a game-time wait would not end at scale 0.
    Routine Pause() {
        co_await Wait(2.0);
        Time::SetTimeScale(0);
        const float gameAtPause = Time::time();
        StartRoutine("game-wait", GameWait());
        co_await WaitRealtime(1.0);
        Note(*report, std::string("time scale 0 for 1 s of real time: game-time wait ") +
                          (gameWaitDone_ ? "ran (wrong)" : "stood still") +
                          Stamp(", game clock moved ", Time::time() - gameAtPause) + " s");
        // Lets GameWait go on, so its note follows the one above.
        Time::SetTimeScale(1);
    }
    Routine GameWait() {
        co_await Wait(0.5);
        gameWaitDone_ = true;
        Note(*report, "game-time wait of 0.5 s finished after the clock resumed");
    }
    bool gameWaitDone_ = false;
};

void Build(DemoReport& report, void (*decorate)(const DemoParts&)) {
    DemoParts parts;
    Object& road = CreateObject("Road");
    // Pieces 2 long and 2 apart lie end to end, with centres from z = 0 to 38, so the road ends at
    // 39.
    for (int i = 0; i < 20; ++i) {
        Object& piece = CreateObject("Piece", &road.transform());
        piece.transform().SetLocalPosition({0, 0, i * 2.0f});
        piece.transform().SetLocalScale({2.0f, 0.5f, 2.0f});
        piece.AddComponent<BoxCollider>();
    }
    parts.road = &road;

    Object& gate = CreateObject("Gate");
    gate.transform().SetPosition({0, 1, 20});
    auto& box = gate.AddComponent<BoxCollider>();
    // A trigger reports the runner without blocking it. At 3 units a second the gate at z = 20 is
    // reached well after the pause that begins at 2 s.
    box.isTrigger = true;
    box.size = {2, 2, 0.5f};
    gate.AddComponent<DemoGate>().report = &report;
    parts.gate = &gate;

    Object& runner = CreateObject("Runner");
    runner.SetTag("Player");
    runner.transform().SetPosition({0, 3, 0});
    auto& capsule = runner.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.2f;
    // The runner is driven by setting its velocity, so friction would only brake it between
    // frames.
    capsule.friction = 0;
    // Keeps the capsule from tipping over.
    runner.AddComponent<Rigidbody>().freezeRotation = true;
    runner.AddComponent<DemoRunner>().report = &report;
    parts.runner = &runner;

    CreateObject("Clock").AddComponent<DemoPause>().report = &report;
    if (decorate) decorate(parts);
}
}  // namespace

void RegisterDemoScene(Engine& engine, DemoReport& report, void (*decorate)(const DemoParts&)) {
    engine.scenes().Register("Demo", [&report, decorate] { Build(report, decorate); });
}

}  // namespace tapway::demo
