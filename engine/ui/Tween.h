#pragma once
// Small tweens for the UI: fades, moves, scale pops, sizes and plain values, with easings, a delay,
// loops and a completion callback, on game time (stops while the time scale is 0) or real time.
//
//   ui::tween::Alpha(group, 0, 0.5f).SetEase(Ease::OutQuad).SetRealTime().OnComplete([] { ... });
//
// Tweens step once per frame after LateUpdate. A tween whose target is destroyed ends quietly, without
// its callback. The start value is read when the tween starts (after its delay).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };
float EaseValue(Ease ease, float t);  // t in 0..1

enum class Loop { None, Restart, PingPong };

class TweenRunner;

// Handle to a running tween; the setters chain and do nothing once the tween has ended.
class Tween {
  public:
    using Id = std::uint64_t;
    Tween() = default;
    Tween(TweenRunner* runner, Id id) : runner_(runner), id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetRealTime(bool realTime = true);
    Tween& SetLoop(Loop loop);
    Tween& OnComplete(std::function<void()> callback);
    void Kill();
    bool active() const;
    Id id() const { return id_; }

  private:
    TweenRunner* runner_ = nullptr;
    Id id_ = 0;
};

class TweenRunner : public Service {
  public:
    explicit TweenRunner(Engine& engine) : engine_(engine) {}
    static TweenRunner* Get();  // of the running engine, or null

    // A tween on `owner` (and `component`, if given: it ends when either is destroyed). `begin` runs when
    // the tween starts and returns the function that applies eased progress 0..1.
    Tween Add(Object& owner, Component* component, float duration,
              std::function<std::function<void(float)>()> begin);

    void AfterUpdate() override;
    void KillAll(const Object& owner);
    void KillAll(const Component& target);
    bool IsTweening(const Object& owner) const;
    size_t count() const;

  private:
    friend class Tween;
    struct Record {
        Tween::Id id = 0;
        Ref<Object> owner;
        Ref<Component> component;
        bool hasComponent = false;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        bool realTime = false;
        Ease ease = Ease::Linear;
        Loop loop = Loop::None;
        bool forward = true;
        bool started = false;
        bool dead = false;
        std::function<std::function<void(float)>()> begin;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    Record* Find(Tween::Id id);
    const Record* Find(Tween::Id id) const;
    bool TargetAlive(const Record& r) const;

    Engine& engine_;
    std::vector<std::unique_ptr<Record>> records_;
    Tween::Id nextId_ = 1;
};

namespace tween {
Tween Alpha(CanvasGroup& group, float to, float duration);
Tween Alpha(Graphic& graphic, float to, float duration);   // the colour's alpha
Tween Move(RectTransform& rect, Vec2 to, float duration);  // anchored position
Tween Size(RectTransform& rect, Vec2 to, float duration);  // sizeDelta
Tween Scale(Object& object, Vec3 to, float duration);      // local scale
Tween Value(Object& owner, float from, float to, float duration, std::function<void(float)> onUpdate);
}  // namespace tween

}  // namespace engine::ui
