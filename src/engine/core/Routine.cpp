/*
 * Drives coroutines across game frames. Start wraps one in a shared state record and runs it until
 * it suspends; a wait awaiter writes into that record what to wait for and which coroutine to
 * resume. The two phase methods test those records and call Resume, and Finish destroys a routine
 * that has ended or been stopped. A child takes control from its parent and hands it back
 * directly, inside a single resume, with the record's innermost handle following along. List
 * entries are removed only while no routine step is running.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // innermost must leave the child here, as resuming a coroutine that sits at its final
        // suspension is undefined.
        if (p.state) p.state->innermost = p.continuation;
        return p.continuation;
    }
    // A top-level routine gives control back to the resume() call in the scheduler; staying
    // suspended at its end is what lets Resume ask done() afterwards.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (continuation) {
        error = std::current_exception();  // rethrown in the awaiting routine
    } else {
        LogException("routine", std::current_exception());
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.handle().promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->innermost = child.handle();
    return child.handle();
}

void Routine::ChildAwaiter::await_resume() {
    if (child.valid() && child.handle().promise().error)
        std::rethrow_exception(child.handle().promise().error);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s) return;  // never started through a scheduler: it simply stays suspended
    s->innermost = h;
    s->wait = kind;
    s->beganFrame = Time::frameCount();
    s->beganInEndOfFrame = s->scheduler && s->scheduler->InEndOfFramePhase();
    // A wait of 3 frames begun in frame 10 gives 13; a count of 0 is raised to 1 and gives 11.
    s->untilFrame = s->beganFrame + (frames < 1 ? 1 : frames);
    if (kind == WaitKind::Seconds) s->untilTime = Time::time() + seconds;
    if (kind == WaitKind::RealSeconds) s->untilTime = Time::unscaledTime() + seconds;
    s->predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid() || routine.done()) return {};
    auto s = std::make_shared<detail::RoutineState>();
    s->routine = std::move(routine);
    s->innermost = s->routine.handle();
    // Has to be set before the first Resume, because the body runs at once and its awaiters find
    // the record through the promise.
    s->routine.handle().promise().state = s.get();
    s->owner = Ref<Component>(owner);
    // Tells a routine that never had an owner from one whose owner has died; the phases stop only
    // the latter.
    s->hasOwner = owner != nullptr;
    s->order = nextOrder_++;
    s->scheduler = this;
    routines_.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(detail::RoutineState& s) {
    s.running = true;
    // Cleared so that only a wait begun in this step counts; a routine suspended with None is
    // resumed by neither phase.
    s.wait = detail::WaitKind::None;
    // While this is above 0 the list keeps its entries, since a phase loop further up the stack
    // may be indexing it.
    ++phaseDepth_;
    s.innermost.resume();
    --phaseDepth_;
    s.running = false;
    if (s.stopped || s.routine.done()) Finish(s);
}

// A routine that stops itself passes through here twice: the first call only marks it done, since
// destroying a coroutine while it executes is undefined, and Resume calls again after the step.
void RoutineScheduler::Finish(detail::RoutineState& s) {
    s.done = true;
    if (s.running) return;  // stopped from inside its own step: ends at its next suspension
    s.predicate = nullptr;
    Routine dying = std::move(s.routine);  // frames (and nested children) destroyed here
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto& s = handle.state();
    if (!s || s->done || s->scheduler != this) return;
    s->stopped = true;
    Finish(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner) return;
    for (size_t i = 0; i < routines_.size(); ++i) {
        // The index and the copied pointer stay good if destroying a routine runs a destructor
        // that starts another one and makes the vector grow.
        auto s = routines_[i];
        if (!s->done && s->hasOwner && s->owner.get_if() == owner) {
            s->stopped = true;
            Finish(*s);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (!s->done) {
            s->stopped = true;
            Finish(*s);
        }
    }
    if (phaseDepth_ == 0) routines_.clear();
}

void RoutineScheduler::RunRoutinePhase() {
    const int64_t frame = Time::frameCount();
    const size_t n = routines_.size();  // routines started during the phase wait for their next turn
    for (size_t i = 0; i < n; ++i) {
        auto s = routines_[i];
        if (s->done || s->running) continue;
        if (s->hasOwner && !s->owner.alive()) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        bool ready = false;
        switch (s->wait) {
            case detail::WaitKind::None:
                break;
            case detail::WaitKind::NextFrame:
                ready = frame > s->beganFrame;
                break;
            case detail::WaitKind::Frames:
                ready = frame >= s->untilFrame;
                break;
            case detail::WaitKind::Seconds:
                // The frame test keeps a wait of 0 seconds begun in frame 5 from ending before
                // frame 6.
                ready = frame > s->beganFrame && Time::time() >= s->untilTime;
                break;
            case detail::WaitKind::RealSeconds:
                ready = frame > s->beganFrame && Time::unscaledTime() >= s->untilTime;
                break;
            case detail::WaitKind::Until:
                if (frame > s->beganFrame && s->predicate) {
                    bool threw = !Guard("routine wait predicate", [&] { ready = s->predicate(); });
                    if (threw) {
                        s->stopped = true;
                        Finish(*s);
                        continue;
                    }
                }
                break;
            case detail::WaitKind::EndOfFrame:
                break;
        }
        if (ready) Resume(*s);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
    const int64_t frame = Time::frameCount();
    inEndOfFrame_ = true;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = routines_[i];
        if (s->done || s->running || s->wait != detail::WaitKind::EndOfFrame) continue;
        // A wait begun inside this phase in frame 7 is passed over while the frame is still 7 and
        // can end in frame 8.
        if (s->beganInEndOfFrame && s->beganFrame == frame) continue;
        if (s->hasOwner && !s->owner.alive()) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        Resume(*s);
    }
    inEndOfFrame_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (phaseDepth_ != 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done; }),
                    routines_.end());
}

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->done; });
}

}  // namespace engine
