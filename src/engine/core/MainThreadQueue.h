#pragma once
// The one engine entry that other threads may call: workers, the network layer and SDK fakes hand
// their completions to the main thread here, and the frame loop drains the queue once per frame.
#include <chrono>
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
  public:
    // Any thread. An empty action is dropped.
    static void Post(std::function<void()> action);

    // Main thread, once per frame. Runs actions in the order posted until the queue is empty,
    // including actions that the drained ones post; the lock is not held while an action runs.
    // A throwing action is logged as an exception and ends this drain: the actions behind it wait
    // for the next one. A drain from inside an action does nothing.
    static void Drain();

    static size_t Pending();
    // Blocks the calling thread until an action is queued or the time is up; answers whether one
    // is queued (tests wait here for a worker's answer instead of stepping frames meanwhile).
    static bool WaitPending(std::chrono::milliseconds limit);
    // Drops every queued action (tests).
    static void Clear();

    // An action that keeps posting itself must not hang the frame: after this many actions the
    // drain stops with a warning and the rest run next frame.
    static constexpr size_t kMaxActionsPerDrain = 100000;
};

}  // namespace engine
