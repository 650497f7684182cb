/*
 * Checks the queue that carries actions from any thread to the main thread, where Drain runs them.
 * The queue is static and shared by the whole process, so the fixture clears it before and after
 * each test. The tests pin the order of actions, including those posted during a drain, and what a
 * throwing or endlessly reposting action does to the actions behind it.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::LogType;
using engine::MainThreadQueue;

class MainThreadQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }

    // Runs on the main thread only, so plain members need no lock.
    std::vector<std::string> ran_;
    // The returned action holds its own copy of the name but points at the fixture, so it must run
    // or be cleared before the fixture goes.
    auto Record(std::string name) {
        return [this, name] { ran_.push_back(name); };
    }
};

TEST_F(MainThreadQueueTest, KeepsEachProducersOrderAcrossThreads) {
    constexpr int kPerProducer = 2000;
    std::vector<std::vector<int>> received(2);
    std::atomic<int> total{0};
    auto produce = [&](int producer) {
        for (int i = 0; i < kPerProducer; ++i) {
            MainThreadQueue::Post([&received, &total, producer, i] {
                // Runs inside Drain on the test's thread, never on the producer's, so the vectors
                // need no lock.
                received[producer].push_back(i);
                ++total;
            });
        }
    };
    std::thread a(produce, 0);
    std::thread b(produce, 1);
    // The main thread drains while the producers are still posting.
    while (total < 2 * kPerProducer) {
        MainThreadQueue::Drain();
        std::this_thread::yield();
    }
    a.join();
    b.join();
    MainThreadQueue::Drain();
    // Order is promised per producer; how the two streams interleave is left open, so each is
    // checked on its own.
    for (const auto& r : received) {
        ASSERT_EQ(r.size(), static_cast<size_t>(kPerProducer));
        for (int i = 0; i < kPerProducer; ++i) ASSERT_EQ(r[i], i);
    }
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

// The queue starts as a, b. Running a appends c and d, then b runs, then c appends e behind d,
// which gives a, b, c, d, e within one Drain.
TEST_F(MainThreadQueueTest, DrainRunsActionsQueuedByDrainedActions) {
    MainThreadQueue::Post([this] {
        ran_.push_back("a");
        MainThreadQueue::Post([this] {
            ran_.push_back("c");
            MainThreadQueue::Post(Record("e"));
            MainThreadQueue::Drain();  // nested: does nothing, order stays
        });
        MainThreadQueue::Post(Record("d"));
    });
    MainThreadQueue::Post(Record("b"));
    MainThreadQueue::Post(nullptr);  // an empty action is dropped
    EXPECT_EQ(MainThreadQueue::Pending(), 2u);

    MainThreadQueue::Drain();
    EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST_F(MainThreadQueueTest, ThrowingActionEndsTheDrainAndLeavesTheRestQueued) {
    engine::LogCapture log;
    MainThreadQueue::Post(Record("first"));
    MainThreadQueue::Post([] { throw std::runtime_error("worker reply was malformed"); });
    MainThreadQueue::Post(Record("after"));
    MainThreadQueue::Post([] { throw 42; });
    MainThreadQueue::Post(Record("last"));

    MainThreadQueue::Drain();
    EXPECT_EQ(ran_, std::vector<std::string>{"first"});
    EXPECT_TRUE(log.Contains(LogType::Exception, "worker reply was malformed"));
    // The thrower itself is used up and not retried, which leaves after, the second thrower and
    // last.
    EXPECT_EQ(MainThreadQueue::Pending(), 3u);

    MainThreadQueue::Drain();
    EXPECT_EQ(ran_, (std::vector<std::string>{"first", "after"}));
    // The thrown int is no std::exception and has no text to log, hence the fixed wording.
    EXPECT_TRUE(log.Contains(LogType::Exception, "unknown exception"));

    MainThreadQueue::Drain();
    EXPECT_EQ(ran_, (std::vector<std::string>{"first", "after", "last"}));
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

TEST_F(MainThreadQueueTest, SelfPostingActionCannotHangTheFrame) {
    engine::LogCapture log;
    size_t runs = 0;
    // The lambda refers to the function object that holds it, so each run can queue itself again.
    std::function<void()> again = [&] {
        ++runs;
        MainThreadQueue::Post(again);
    };
    MainThreadQueue::Post(again);
    MainThreadQueue::Drain();
    EXPECT_EQ(runs, MainThreadQueue::kMaxActionsPerDrain);
    // Every run adds one replacement, so one action is left at the cap. It refers to this test's
    // locals, so it must not be drained once the test returns; TearDown clears it.
    EXPECT_EQ(MainThreadQueue::Pending(), 1u);
    EXPECT_TRUE(log.Contains(
        LogType::Warning, "MainThreadQueue: drain stopped after 100000 actions, 1 left for the next frame"));
}

}  // namespace
