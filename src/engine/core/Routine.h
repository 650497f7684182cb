#pragma once
// Routines: C++20 coroutines that run across frames. Starting one runs its body at once, inside
// the starting call, up to its first wait. A wait begun in frame f never ends in frame f (the
// end-of-frame wait excepted). `co_await child` runs the child at once; when it ends the parent
// goes on in that same step, so a child that never waits costs no frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {

enum class WaitKind { None, NextFrame, Frames, Seconds, RealSeconds, Until, EndOfFrame };

struct RoutineState;

}  // namespace detail

class Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

  private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

namespace detail {

struct RoutineState {
    Routine routine;
    std::coroutine_handle<> innermost;
    WaitKind wait = WaitKind::None;
    int64_t beganFrame = 0;
    int64_t untilFrame = 0;
    double untilTime = 0;
    bool beganInEndOfFrame = false;
    std::function<bool()> predicate;
    Ref<Component> owner;
    bool hasOwner = false;
    bool running = false, done = false, stopped = false;
    uint64_t order = 0;
    RoutineScheduler* scheduler = nullptr;
};

// Common awaiter: records what the routine waits for; the scheduler resumes it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    int frames = 0;
    std::function<bool()> predicate;
    bool ready = false;

    explicit WaitAwaiter(WaitKind k, double s = 0, int f = 0, std::function<bool()> p = {}, bool r = false)
        : kind(k), seconds(s), frames(f), predicate(std::move(p)), ready(r) {}

    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes in the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
    return detail::WaitAwaiter{detail::WaitKind::NextFrame};
}
// Resumes n frames later (n <= 1 is the next frame).
inline detail::WaitAwaiter WaitFrames(int n) {
    return detail::WaitAwaiter{detail::WaitKind::Frames, 0, n < 1 ? 1 : n};
}
// Scaled game time; t <= 0 resumes in the next frame.
inline detail::WaitAwaiter WaitSeconds(double t) {
    return detail::WaitAwaiter{detail::WaitKind::Seconds, t};
}
// Unscaled time: runs on while the time scale is 0.
inline detail::WaitAwaiter WaitRealSeconds(double t) {
    return detail::WaitAwaiter{detail::WaitKind::RealSeconds, t};
}
// Evaluated once per frame in the routine phase, from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return detail::WaitAwaiter{detail::WaitKind::Until, 0, 0, std::move(predicate)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}
// Something that ends on its own (a tween, a request): already done resumes at once.
inline detail::WaitAwaiter WaitFor(std::function<bool()> isDone) {
    bool ready = isDone();
    return detail::WaitAwaiter{detail::WaitKind::Until, 0, 0, std::move(isDone), ready};
}
// Resumes in the end-of-frame phase of this frame (of the next frame when begun inside that phase).
inline detail::WaitAwaiter WaitEndOfFrame() {
    return detail::WaitAwaiter{detail::WaitKind::EndOfFrame};
}

// A started routine. Compares to none; answers whether it still runs.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->done; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    bool operator==(std::nullptr_t) const { return !state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

  private:
    std::shared_ptr<detail::RoutineState> state_;
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Owner may be null (an engine-level routine that lives until stopped).
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    void StopEverything();

    void RunRoutinePhase();
    void RunEndOfFramePhase();
    bool InEndOfFramePhase() const { return inEndOfFrame_; }
    size_t RunningCount() const;

  private:
    void Resume(detail::RoutineState& s);
    void Finish(detail::RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    uint64_t nextOrder_ = 1;
    bool inEndOfFrame_ = false;
    int phaseDepth_ = 0;
};

}  // namespace engine
