#pragma once
// An engine-wide subsystem (physics, input, rendering, audio, UI) with hooks into the frame.
namespace engine {

class Service {
  public:
    virtual ~Service() = default;
    virtual void BeginFrame() {}             // before the fixed steps (input, UI events)
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate (physics)
    virtual void AfterUpdate() {}            // after LateUpdate, before rendering
    virtual void Render() {}
    virtual void EndFrame() {}  // after end-of-frame routines
};

}  // namespace engine
