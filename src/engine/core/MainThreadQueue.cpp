/*
 * Hands actions from any thread to the main thread through one mutex-guarded deque. Post appends
 * and wakes waiters, WaitPending sleeps until something is queued without taking it, and Drain
 * pops and runs the actions one at a time.
 */
#include "engine/core/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> actions;
    // Read and written without the mutex, so Drain must stay on one thread.
    bool draining = false;  // main thread only
};

QueueState& State() {
    static QueueState state;
    return state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    {
        std::lock_guard lock(State().mutex);
        State().actions.push_back(std::move(action));
    }
    State().posted.notify_all();
}

bool MainThreadQueue::WaitPending(std::chrono::milliseconds limit) {
    std::unique_lock lock(State().mutex);
    // The predicate is tested before sleeping and after each wake-up, so an action already queued
    // answers at once and a spurious wake-up does not count.
    return State().posted.wait_for(lock, limit, [] { return !State().actions.empty(); });
}

void MainThreadQueue::Drain() {
    QueueState& state = State();
    if (state.draining) return;
    state.draining = true;
    for (size_t ran = 0;; ++ran) {
        std::function<void()> action;
        {
            std::lock_guard lock(state.mutex);
            // Tested before the limit, so a queue that runs dry after exactly kMaxActionsPerDrain
            // actions ends without a warning.
            if (state.actions.empty()) break;
            if (ran == kMaxActionsPerDrain) {
                Log::Warning("MainThreadQueue: drain stopped after " + std::to_string(ran) + " actions, " +
                             std::to_string(state.actions.size()) + " left for the next frame");
                break;
            }
            action = std::move(state.actions.front());
            state.actions.pop_front();
        }
        try {
            action();
        } catch (const std::exception& e) {
            Log::Write(LogType::Exception, e.what(), Log::CurrentStackTrace(1));
            // The failed action was already popped, so it is not retried. Breaking instead of
            // rethrowing also lets the draining flag be reset below; left set, it would turn later
            // drains into no-ops.
            break;
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception", Log::CurrentStackTrace(1));
            break;
        }
    }
    state.draining = false;
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(State().mutex);
    return State().actions.size();
}

void MainThreadQueue::Clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(State().mutex);
        dropped.swap(State().actions);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace engine
