/*
 * Animates UI values through a list of records owned by the runner; a handle holds just the runner
 * and an id, and looks its record up on each call. A typed helper hands Add a begin function,
 * which AfterUpdate calls on the first step past the delay to read the start value and get back
 * the function that applies progress. Finishing, Kill, a lost target or a caught exception sets a
 * dead flag, and the sweep at the end of AfterUpdate frees the record.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Input outside 0..1 is clamped first. The curves run from 0 to 1, but OutBack goes above 1 on the
// way.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both formulas give 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            // At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425 = 1.088: already past the
            // end, from where it settles back to 1.
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return -(std::cos(3.14159265358979f * t) - 1) / 2;
    }
    return t;
}

// ---- handle ---------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    // A default-made handle has a null runner, hence the test before the lookup.
    if (auto* r = runner_ ? runner_->Find(id_) : nullptr) r->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // The delay is used up before elapsed grows, so setting one on a tween that has started pauses
    // it for that long.
    if (auto* r = runner_ ? runner_->Find(id_) : nullptr) r->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
    if (auto* r = runner_ ? runner_->Find(id_) : nullptr) r->realTime = realTime;
    return *this;
}
Tween& Tween::SetLoop(Loop loop) {
    // Read at the end of a pass, so a change lets the current pass finish first.
    if (auto* r = runner_ ? runner_->Find(id_) : nullptr) r->loop = loop;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = runner_ ? runner_->Find(id_) : nullptr) r->onComplete = std::move(callback);
    return *this;
}
void Tween::Kill() {
    // Flagged, not erased: a callback may call this while AfterUpdate is going through the list.
    if (auto* r = runner_ ? runner_->Find(id_) : nullptr) r->dead = true;
}
bool Tween::active() const {
    const TweenRunner* runner = runner_;
    const auto* r = runner ? runner->Find(id_) : nullptr;
    return r && !r->dead;
}

// ---- runner ---------------------------------------------------------------------------------------

TweenRunner* TweenRunner::Get() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<TweenRunner>() : nullptr;
}

Tween TweenRunner::Add(Object& owner, Component* component, float duration,
                       std::function<std::function<void(float)>()> begin) {
    // Held by pointer, so a record keeps its address when the vector grows. AfterUpdate relies on
    // this while callbacks add tweens.
    auto r = std::make_unique<Record>();
    r->id = nextId_++;
    r->owner = &owner;
    r->component = component;
    // Remembers that a component was given, because a Ref to a destroyed one reads as null, just
    // like one never set.
    r->hasComponent = component != nullptr;
    r->duration = std::max(0.0f, duration);
    r->begin = std::move(begin);
    const Tween::Id id = r->id;
    records_.push_back(std::move(r));
    return Tween(this, id);
}

TweenRunner::Record* TweenRunner::Find(Tween::Id id) {
    // Newest first, since setters chained right after Add want the last record. Ids are unique, so
    // a dead match ends the search.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if ((*it)->id == id) return (*it)->dead ? nullptr : it->get();
    return nullptr;
}
const TweenRunner::Record* TweenRunner::Find(Tween::Id id) const {
    return const_cast<TweenRunner*>(this)->Find(id);
}

bool TweenRunner::TargetAlive(const Record& r) const {
    return r.owner.get() && (!r.hasComponent || r.component.get());
}

void TweenRunner::AfterUpdate() {
    const Clock& clock = engine_.clock();
    const float gameDt = float(clock.deltaTime());
    const float realDt = float(clock.unscaledDeltaTime());
    // Tweens added by callbacks during this step start on the next frame.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *records_[i];
        if (r.dead) continue;
        // Checked before begin runs, as the typed helpers' begin functions use their target
        // without a test.
        if (!TargetAlive(r)) {
            r.dead = true;
            continue;
        }
        float dt = r.realTime ? realDt : gameDt;
        if (r.delay > 0) {
            // Time left over after the delay goes to the tween: with 0.010 s of delay left and a
            // 0.016 s frame, it starts 0.006 s in.
            const float used = std::min(r.delay, dt);
            r.delay -= used;
            dt -= used;
            // Float frame times leave crumbs; a delay within them is over.
            if (r.delay > 1e-5f) continue;
            r.delay = 0;
        }
        try {
            if (!r.started) {
                r.started = true;
                r.apply = r.begin ? r.begin() : nullptr;
            }
            r.elapsed += dt;
            // A float sum of frame times lands a hair short of the duration; do not wait a frame for it.
            const bool done = r.elapsed >= r.duration - 1e-5f;
            // A finished pass gets exactly 1, so it lands on its end value; a zero duration gets
            // there without a division.
            const float t = done || r.duration <= 0 ? 1.0f : r.elapsed / r.duration;
            // A backward pass retraces the same curve: OutQuad, a quarter of the way back, gives 1
            // - 0.25 * 0.25 = 0.9375.
            if (r.apply) r.apply(EaseValue(r.ease, r.forward ? t : 1 - t));
            if (!done) continue;
            // A zero duration cannot loop and ends after its single step.
            if (r.loop != Loop::None && r.duration > 0) {
                // The overshoot carries into the next pass, so loops do not drift: 0.51 s into a
                // 0.5 s pass leaves 0.01 s. The max covers a pass that ended within the tolerance,
                // just short of its duration.
                r.elapsed = std::max(0.0f, r.elapsed - r.duration);
                if (r.loop == Loop::PingPong) r.forward = !r.forward;
                continue;
            }
            // Set before the callback, so the tween already counts as ended inside onComplete.
            r.dead = true;
            if (r.onComplete) r.onComplete();
        } catch (const std::exception& e) {
            r.dead = true;
            log::Error("Tween failed: ", e.what());
        }
    }
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](const auto& r) { return r->dead; }),
                   records_.end());
}

// Also ends tweens on the object's components, since the typed helpers record the game object as
// owner.
void TweenRunner::KillAll(const Object& owner) {
    for (auto& r : records_)
        if (r->owner.get() == &owner) r->dead = true;
}

// Scale and Value tweens carry no component, so this does not reach them.
void TweenRunner::KillAll(const Component& target) {
    for (auto& r : records_)
        if (r->hasComponent && r->component.get() == &target) r->dead = true;
}

bool TweenRunner::IsTweening(const Object& owner) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& r) { return !r->dead && r->owner.get() == &owner; });
}

size_t TweenRunner::count() const {
    return size_t(std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->dead; }));
}

// ---- typed tweens ---------------------------------------------------------------------------------

namespace tween {
namespace {
Tween Make(Object& owner, Component* component, float duration,
           std::function<std::function<void(float)>()> begin) {
    TweenRunner* runner = TweenRunner::Get();
    if (!runner) {
        // No runner: jump to the end so the UI still ends up where it was meant to.
        log::Warning("No TweenRunner installed; the tween jumps to its end");
        // Progress 1 is the end value. The empty handle returned below turns the chained setters
        // into no-ops.
        if (auto apply = begin()) apply(1);
        return {};
    }
    return runner->Add(owner, component, duration, std::move(begin));
}
}  // namespace

// Passing the group as component ends the tween when the group is destroyed, even if its object
// lives on.
Tween Alpha(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> g(group);
    return Make(group.gameObject(), &group, duration, [g, to]() -> std::function<void(float)> {
        const float from = g->alpha;
        return [g, from, to](float t) {
            if (g) g->alpha = from + (to - from) * t;
        };
    });
}

Tween Alpha(Graphic& graphic, float to, float duration) {
    Ref<Graphic> g(graphic);
    return Make(graphic.gameObject(), &graphic, duration, [g, to]() -> std::function<void(float)> {
        const float from = g->color.a;
        return [g, from, to](float t) {
            // Writes the alpha channel alone, so changes to the other channels during the fade
            // survive.
            if (g) g->color.a = from + (to - from) * t;
        };
    });
}

Tween Move(RectTransform& rect, Vec2 to, float duration) {
    Ref<RectTransform> r(rect);
    return Make(rect.gameObject(), &rect, duration, [r, to]() -> std::function<void(float)> {
        const Vec2 from = r->anchoredPosition;
        return [r, from, to](float t) {
            if (r) r->anchoredPosition = from + (to - from) * t;
        };
    });
}

Tween Size(RectTransform& rect, Vec2 to, float duration) {
    Ref<RectTransform> r(rect);
    return Make(rect.gameObject(), &rect, duration, [r, to]() -> std::function<void(float)> {
        const Vec2 from = r->sizeDelta;
        return [r, from, to](float t) {
            if (r) r->sizeDelta = from + (to - from) * t;
        };
    });
}

Tween Scale(Object& object, Vec3 to, float duration) {
    Ref<Object> o(object);
    return Make(object, nullptr, duration, [o, to]() -> std::function<void(float)> {
        const Vec3 from = o->transform().localScale();
        return [o, from, to](float t) {
            if (o) o->transform().SetLocalScale(from + (to - from) * t);
        };
    });
}

Tween Value(Object& owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The start value is given, so begin has nothing to read; the owner just bounds the tween's
    // lifetime. With OutBack, onUpdate also receives values beyond `to`.
    return Make(owner, nullptr, duration, [from, to, onUpdate]() -> std::function<void(float)> {
        return [from, to, onUpdate](float t) {
            if (onUpdate) onUpdate(from + (to - from) * t);
        };
    });
}
}  // namespace tween

}  // namespace engine::ui
