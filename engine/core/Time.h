#pragma once
// Game time (scaled) and real time. Headless runs advance both by a fixed frame time, so a run is
// deterministic; a windowed run reads the steady clock.
namespace engine {

class Clock {
  public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    explicit Clock(bool simulated = true, double simulatedFrameTime = 1.0 / 60.0);

    // Starts a frame: measures (or simulates) the real time since the last one.
    void BeginFrame();

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    long long frameCount() const { return frameCount_; }
    bool simulated() const { return simulated_; }
    double simulatedFrameTime() const { return simulatedFrameTime_; }

    // Fixed steps due this frame; the engine calls BeginFixedStep/EndFixedStep around each.
    int TakeFixedSteps();
    void BeginFixedStep();
    void EndFixedStep();

  private:
    bool simulated_;
    double simulatedFrameTime_;
    double startSeconds_ = 0;
    double lastSeconds_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    double timeScale_ = 1;
    long long frameCount_ = -1;
    bool inFixedStep_ = false;
};

// Reads the clock of the running engine.
struct Time {
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return float(Clock::kFixedDeltaTime); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
};

}  // namespace engine
