/*
 * Checks coroutine routines started on a component: when each kind of wait resumes, how parent and
 * child hand over, and what stops them. The fixture steps a test engine frame by frame with a
 * fixed time step, so every expected value is a count of frames. The small routines report through
 * pointers to the test's locals, which must therefore outlive them. StartRoutine runs a body at
 * once up to its first wait, so counters already stand at 1 before any frame passes.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Routine;
using engine::Time;
using floe_test::TestEngine;

namespace {

struct Host : engine::Component {};

// Frames of 1/64 s keep every sum exact, so "0.5 s later" is exactly 32 frames.
struct RoutineFixture : ::testing::Test {
    // Declared first, so it is built before the object reference and destroyed after it.
    TestEngine t;
    engine::Ref<GameObject> go;
    Host* host = nullptr;
    RoutineFixture() {
        t.engine.SetFixedStep(1.0 / 64.0);
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
        t.Frames(3);
    }
};

// Takes a function that makes the wait, so the wait begins when the routine runs and not when the
// table of cases is built. The function is passed by value and so lives in the coroutine's own
// frame.
Routine MarkAfter(std::function<engine::detail::WaitAwaiter()> wait, int64_t* resumedAt) {
    co_await wait();
    *resumedAt = Time::frameCount();
}

Routine Child(int* steps) {
    ++*steps;
    co_await engine::NextFrame();
    ++*steps;
}

Routine NoWaitChild(int* steps) {
    ++*steps;
    co_return;
}

// Moving the child in makes the parent's frame its owner for as long as the parent waits.
Routine Parent(Routine child, int64_t* resumedAt) {
    co_await std::move(child);
    *resumedAt = Time::frameCount();
}

TEST_F(RoutineFixture, WaitsResumeInTheExpectedFrame) {
    bool flag = false;
    struct Case {
        const char* name;
        std::function<engine::detail::WaitAwaiter()> wait;
        int64_t expectedOffset;
        std::function<void()> duringWait;
    } cases[] = {
        {"next frame", [] { return engine::NextFrame(); }, 1, {}},
        {"three frames", [] { return engine::WaitFrames(3); }, 3, {}},
        {"half a second", [] { return engine::WaitSeconds(0.5); }, 32, {}},
        {"zero seconds is the next frame", [] { return engine::WaitSeconds(0); }, 1, {}},
        {"real seconds", [] { return engine::WaitRealSeconds(0.25); }, 16, {}},
        {"predicate set in frame +5", [&] { return engine::WaitUntil([&] { return flag; }); }, 5,
         [&] { flag = true; }},
        {"predicate already true still waits a frame",
         [] { return engine::WaitUntil([] { return true; }); },
         1,
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        flag = false;
        int64_t start = Time::frameCount(), resumed = -1;
        host->StartRoutine(MarkAfter(c.wait, &resumed));
        // Forty frames are more than the longest wait of 32. A routine that never resumes leaves
        // resumed at -1 and fails the check instead of looping forever.
        for (int i = 1; i <= 40 && resumed < 0; ++i) {
            // The flag is set just before the fifth frame runs, so the predicate first holds in
            // that frame.
            if (i == 5 && c.duringWait) c.duringWait();
            t.Frames(1);
        }
        EXPECT_EQ(resumed - start, c.expectedOffset);
    }
}

TEST_F(RoutineFixture, StartRunsEagerlyUpToTheFirstWait) {
    int steps = 0;
    auto handle = host->StartRoutine(Child(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(handle.IsRunning());
    t.Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(handle.IsRunning());
    // Creating a routine does not run it.
    int later = 0;
    Routine prepared = Child(&later);
    EXPECT_EQ(later, 0);
    host->StartRoutine(std::move(prepared));
    EXPECT_EQ(later, 1);
}

TEST_F(RoutineFixture, NestedRoutineResumesParentInTheChildsLastStep) {
    int steps = 0;
    int64_t start = Time::frameCount(), resumed = -1;
    host->StartRoutine(Parent(Child(&steps), &resumed));
    EXPECT_EQ(steps, 1);
    t.Frames(1);
    EXPECT_EQ(steps, 2);
    // Both happen in one frame: the child's last step and the parent's continuation.
    EXPECT_EQ(resumed - start, 1);
    // A child that never waits costs no frame.
    host->StartRoutine(Parent(NoWaitChild(&steps), &resumed));
    EXPECT_EQ(resumed, Time::frameCount());
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame();
    }
}

TEST_F(RoutineFixture, StopOneAllOrByOwnerEndsTheRoutine) {
    int a = 0, b = 0;
    auto ha = host->StartRoutine(Forever(&a));
    host->StartRoutine(Forever(&b));
    t.Frames(2);
    host->StopRoutine(ha);
    t.Frames(2);
    // One tick at the start and two frames make 3, where a stops; b goes on for two more frames
    // and reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    t.Frames(2);
    EXPECT_EQ(b, 5);

    int c = 0;
    host->StartRoutine(Forever(&c));
    go->SetActive(false);  // deactivating the owner ends its routines
    go->SetActive(true);
    t.Frames(2);
    // The single tick is the one made at the start. Activating the object again does not bring its
    // routines back.
    EXPECT_EQ(c, 1);

    int d = 0;
    host->StartRoutine(Forever(&d));
    GameObject::Destroy(go);
    t.Frames(3);
    EXPECT_EQ(d, 2);  // ran in the destroy frame, then never again
}

TEST_F(RoutineFixture, StartOnInactiveObjectStartsNothing) {
    go->SetActive(false);
    int steps = 0;
    auto handle = host->StartRoutine(Child(&steps));
    // No handle and no step: the body does not even run up to its first wait, and one warning is
    // logged.
    EXPECT_TRUE(handle == nullptr);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(t.log.Count(engine::LogType::Warning), 1u);
}

Routine Throws(int* steps) {
    ++*steps;
    co_await engine::NextFrame();
    throw std::runtime_error("routine broke");
}

Routine CatchesChild(int* steps, bool* caught) {
    try {
        // The child throws a frame after it started, and the exception surfaces here, at the
        // parent's wait.
        co_await Throws(steps);
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(RoutineFixture, ThrowingRoutineEndsAndIsLoggedWhileOthersGoOn) {
    int steps = 0, ticks = 0;
    auto h = host->StartRoutine(Throws(&steps));
    host->StartRoutine(Forever(&ticks));
    t.Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(t.log.ContainsSubstring("routine broke"));
    // One tick at the start and two frames: the other routine missed none of them.
    EXPECT_EQ(ticks, 3);
    bool caught = false;
    host->StartRoutine(CatchesChild(&steps, &caught));
    t.Frames(1);
    EXPECT_TRUE(caught);
}

Routine StopsItself(Host* host, int* after) {
    // Stops the very routine that is running, so its frame has to stay alive until the next wait
    // is reached.
    host->StopAllRoutines();
    ++*after;  // the current step still finishes
    co_await engine::NextFrame();
    ++*after;
}

TEST_F(RoutineFixture, StoppedFromInsideFinishesTheCurrentStepOnly) {
    int after = 0;
    host->StartRoutine(StopsItself(host, &after));
    t.Frames(2);
    EXPECT_EQ(after, 1);
}

Routine EndOfFrameTwice(std::vector<std::string>* order) {
    co_await engine::WaitEndOfFrame();
    order->push_back("eof1");
    co_await engine::WaitEndOfFrame();  // begun inside the phase: ends in the next frame's
    order->push_back("eof2");
}

struct LateProbe : engine::Component {
    std::vector<std::string>* order = nullptr;
    void LateUpdate() override { order->push_back("late"); }
};

TEST_F(RoutineFixture, EndOfFrameRunsAfterLateUpdate) {
    static std::vector<std::string> order;  // the probe lives as long as the fixture's engine
    order.clear();
    go->AddComponent<LateProbe>()->order = &order;
    t.Frames(1);
    // Drops what the probe logged in its first frame, so the list covers exactly the two frames
    // that follow.
    order.clear();
    host->StartRoutine(EndOfFrameTwice(&order));
    t.Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "eof1", "late", "eof2"}));
}

}  // namespace
