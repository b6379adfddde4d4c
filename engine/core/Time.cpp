/*
 * Advances real, unscaled and scaled time once per frame and turns scaled time into fixed steps of
 * 0.02 s. BeginFrame comes first, since it fills the accumulator that TakeFixedSteps drains. The
 * Time functions read the running engine's clock and narrow most values to float.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"

namespace engine {
namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock::Clock(bool simulated, double simulatedFrameTime)
    : simulated_(simulated), simulatedFrameTime_(simulatedFrameTime > 0 ? simulatedFrameTime : 1.0 / 60.0) {
    startSeconds_ = lastSeconds_ = SteadySeconds();
}

void Clock::BeginFrame() {
    ++frameCount_;
    double real;
    // The count starts at -1, so the first frame is number 0 and lasts no time; the reference is
    // reset below to leave start-up out of the second frame.
    if (frameCount_ == 0) {
        real = 0;
    } else if (simulated_) {
        real = simulatedFrameTime_;
    } else {
        const double now = SteadySeconds();
        real = now - lastSeconds_;
        lastSeconds_ = now;
    }
    if (frameCount_ == 0) lastSeconds_ = SteadySeconds();
    realtime_ += real;
    // After a 2 s stall realtime_ gains 2 s, but unscaled time gains just 1/3 s.
    unscaledDeltaTime_ = std::min(real, kMaximumDeltaTime);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
}

int Clock::TakeFixedSteps() {
    // A small tolerance keeps 1/60 s frames from drifting a step because of rounding.
    int steps = 0;
    // Six frames of 1/60 s give 0, 1, 1, 1, 1 and 1 steps, together 0.1 s.
    while (fixedAccumulator_ + 1e-9 >= kFixedDeltaTime && steps < 20) {
        fixedAccumulator_ -= kFixedDeltaTime;
        ++steps;
    }
    // Drops the backlog so a slow frame can't burden the next ones. At time scale 1 a frame yields
    // at most 17 steps, so this takes a higher scale.
    if (steps == 20) fixedAccumulator_ = 0;
    return steps;
}

void Clock::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += kFixedDeltaTime;
}

void Clock::EndFixedStep() { inFixedStep_ = false; }

float Time::time() { return float(Engine::Get().clock().time()); }
float Time::unscaledTime() { return float(Engine::Get().clock().unscaledTime()); }
float Time::realtimeSinceStartup() { return float(Engine::Get().clock().realtimeSinceStartup()); }
float Time::deltaTime() { return float(Engine::Get().clock().deltaTime()); }
float Time::unscaledDeltaTime() { return float(Engine::Get().clock().unscaledDeltaTime()); }
float Time::timeScale() { return float(Engine::Get().clock().timeScale()); }
void Time::SetTimeScale(float scale) { Engine::Get().clock().SetTimeScale(scale); }
long long Time::frameCount() { return Engine::Get().clock().frameCount(); }

}  // namespace engine
