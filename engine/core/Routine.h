#pragma once
// Timed routines as C++20 coroutines, stepped once per frame after Update on their component's object:
//   co_await engine::Wait(s);          s seconds of game time (frozen while the time scale is 0)
//   co_await engine::WaitRealtime(s);  s seconds of real time
//   co_await engine::WaitUntil(pred);  until pred() holds, tested once per frame
//   co_await engine::NextFrame();      the next frame's routine step
//   co_await engine::EndOfFrame();     after this frame has been rendered
//   co_await OtherRoutine();           runs a nested routine to its end
// A routine starts at once and runs to its first wait; a wait, even of 0 s, resumes on a later frame.
// Write routines as member functions (not capturing lambdas): the coroutine keeps its parameters, `this`
// included, but not a lambda's captures.
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

enum class WaitKind { None, GameTime, RealTime, Until, NextFrame, EndOfFrame, Child };

class Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        long long frame = 0;
        std::function<bool()> predicate;
        promise_type* root = this;
        Handle active;  // innermost running routine (kept on the root)
        Handle parent;  // set on a nested routine
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.root->active = p.parent;
                    return p.parent;
                }
                return co::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) { h.promise().active = h; }
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Nested routine: runs at once inside the caller's step.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        co::coroutine_handle<> await_suspend(Handle parent) noexcept {
            auto& root = *parent.promise().root;
            parent.promise().wait = WaitKind::Child;
            child.promise().parent = parent;
            child.promise().root = &root;
            root.active = child;
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() & noexcept { return {handle_}; }
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double RoutineGameTime();
double RoutineRealTime();
long long RoutineFrame();

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = kind;
        p.frame = RoutineFrame();
        if (kind == WaitKind::GameTime) p.until = RoutineGameTime() + seconds;
        if (kind == WaitKind::RealTime) p.until = RoutineRealTime() + seconds;
        p.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(double seconds) { return {WaitKind::GameTime, seconds, {}}; }
inline detail::WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }

}  // namespace engine
