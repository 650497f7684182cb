#pragma once
// Worker threads of the network layer (name lookups, datagram exchanges, pings). Each job runs on a
// thread of its own and hands its answer to the main thread through MainThreadQueue; WaitAll joins
// every job still running, so shutdown never leaves a thread touching freed state.
#include <functional>

namespace engine {

class NetWorkers {
  public:
    // Any thread. The job must not block for ever: every blocking call in it has a timeout.
    static void Run(std::function<void()> job);
    // Blocks until every job has ended (shutdown, and tests that want the answers posted).
    static void WaitAll();
    static int Running();
};

}  // namespace engine
