/*
 * Checks when and where TaskManager runs delayed calls, coroutines and actions queued from other
 * threads. Most tests log each call with its frame number through Note(), step frames, and compare
 * the resulting list, so both order and timing are covered. The work is carried by a MonoTask
 * component on the "TaskRunner" object, which has to survive scene loads and stops taking work
 * when disabled.
 */
#include "platform/TaskManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/TaskRunner.h"
#include "support/Services.h"

namespace {

using engine::LogType;

class TaskManagerTest : public support::ServicesTest {
  protected:
    // Frames stepped until each call ran (-1: never).
    std::vector<std::string> ran;
    // Entries read like "default@2", the name and the frame it ran in. The name is captured by
    // value because the call runs long after Note() has returned.
    auto Note(std::string what) {
        return [this, what] { ran.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

TEST_F(TaskManagerTest, DoNextFrameWaitsTheGivenNumberOfFrames) {
    Frames();  // frame 1
    TaskManager::DoNextFrame(Note("default"));
    TaskManager::DoNextFrame(Note("three"), 3);
    TaskManager::DoNextFrame(Note("zero"), 0);
    EXPECT_EQ(ran, std::vector<std::string>{"zero@1"});  // inside the call
    Frames(4);
    // Counted from frame 1, where the calls were made: the default delay of one frame gives 2, and
    // three frames give 4.
    EXPECT_EQ(ran, (std::vector<std::string>{"zero@1", "default@2", "three@4"}));
}

TEST_F(TaskManagerTest, DoSecondsAfterRunsOnceLaterOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    int calls = 0;
    bool onMain = false;
    Frames();  // frame 1, game time 1/60
    TaskManager::DoSecondsAfter(
        [&] {
            ++calls;
            onMain = std::this_thread::get_id() == main;
            ran.push_back("half@" + std::to_string(engine::Time::frameCount()));
        },
        0.5f);
    // Unlike DoNextFrame with 0, a delay of zero seconds does not run inside the call but in the
    // following frame.
    TaskManager::DoSecondsAfter(Note("zero"), 0);
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    // 0.5 s after frame 1's time is reached in frame 31.
    EXPECT_EQ(ran, (std::vector<std::string>{"zero@2", "half@31"}));
}

TEST_F(TaskManagerTest, DelayedCallsAndRoutinesSurviveSceneLoads) {
    engine::Engine::RegisterScene("TaskA", [](engine::Scene&) { engine::GameObject::Create("a"); });
    engine::Engine::RegisterScene("TaskB", [](engine::Scene&) { engine::GameObject::Create("b"); });
    Engine().LoadScene("TaskA");
    int starts = 0, steps = 0;
    // The counters are passed as parameters, not captured: captures live in the lambda object, a
    // temporary that is gone by the first resume, while parameters are kept in the coroutine's
    // frame.
    TaskManager::StartCoroutine([](int& starts, int& steps) -> engine::Routine {
        ++starts;
        for (;;) {
            co_await engine::NextFrame();
            ++steps;
        }
    }(starts, steps));
    TaskManager::DoSecondsAfter(Note("late"), 0.2f);
    Frames(2);
    Engine().LoadScene("TaskB");
    Frames(20);
    EXPECT_EQ(starts, 1);  // not restarted
    // Two frames before the second scene load and twenty after it, one step each.
    EXPECT_EQ(steps, 22);  // not lost
    ASSERT_EQ(ran.size(), 1u);
    // 0.2 s is 12 frames of 1/60 s, so the load after frame 2 neither delays nor restarts the
    // wait.
    EXPECT_EQ(ran[0], "late@12");
    EXPECT_EQ(Engine().ActiveScene().name(), "TaskB");
}

TEST_F(TaskManagerTest, CancelledTokensNeverRun) {
    auto delayed = TaskManager::DoSecondsAfter(Note("delayed"), 0.1f);
    auto next = TaskManager::DoNextFrame(Note("next"), 2);
    int steps = 0;
    auto routine = TaskManager::StartCoroutine([](int& steps) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++steps;
        }
    }(steps));
    // Has the same delay as the cancelled "next", which shows that a token stops its own call and
    // no other.
    auto kept = TaskManager::DoNextFrame(Note("kept"), 2);
    Frames();
    TaskManager::Cancel(delayed);
    TaskManager::Cancel(next);
    TaskManager::Cancel(routine);
    TaskManager::Cancel({});  // none is ignored
    Frames(20);
    EXPECT_EQ(ran, std::vector<std::string>{"kept@2"});
    // The routine got its single step in the frame before it was cancelled.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(delayed.IsRunning());
    TaskManager::Cancel(kept);  // a finished token is ignored
}

TEST_F(TaskManagerTest, MainThreadQueueRunsInCallOrderInTheNextFrame) {
    std::thread worker([this] {
        TaskManager::ExecuteOnMainThread(Note("first"));
        // Queues another action while the queue is being run. It must be accepted at that point
        // and still run in the same frame, after the entries already waiting.
        TaskManager::ExecuteOnMainThread([this] {
            ran.push_back("second");
            TaskManager::ExecuteOnMainThread(Note("queued-by-second"));
        });
        TaskManager::ExecuteOnMainThread(nullptr);
    });
    // Joined before any frame is stepped, so all entries are queued by then and the order is
    // fixed.
    worker.join();
    EXPECT_TRUE(ran.empty());
    Frames();
    EXPECT_EQ(ran, (std::vector<std::string>{"first@1", "second", "queued-by-second@1"}));
    EXPECT_TRUE(Log().Contains(LogType::Warning, "MonoTask.Update executeOnMainThreadQueue action is null"));
}

TEST_F(TaskManagerTest, AnExistingTaskRunnerObjectReceivesTheRunner) {
    // Created under the runner's name before first use: the component must be attached to this
    // object, which then moves to the persistent scene, instead of a second one being made.
    auto existing = engine::GameObject::Create("TaskRunner");
    TaskManager::DoNextFrame([] {});
    EXPECT_EQ(existing->GetComponent<MonoTask>(), TaskRunner::Instance().Runner());
    EXPECT_TRUE(existing->scene()->persistent());
    EXPECT_EQ(Engine().Find("TaskRunner"), existing.get());
}

TEST_F(TaskManagerTest, ADisabledRunnerStartsNothing) {
    TaskRunner::Instance().Runner()->SetEnabled(false);
    EXPECT_FALSE(TaskManager::StartCoroutine([]() -> engine::Routine { co_return; }()));
    // Hides the fixture's list of the same name. With a delay of 0 the action would normally run
    // inside the call, so no frame has to be stepped to see that it didn't.
    bool ran = false;
    TaskManager::DoNextFrame([&] { ran = true; }, 0);
    EXPECT_FALSE(ran);
}

}  // namespace
