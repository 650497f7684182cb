/*
 * Runs actions later or on the main thread by wrapping them in coroutines on the shared
 * TaskRunner. The delayed calls and StartCoroutine return a handle that Cancel accepts;
 * ExecuteOnMainThread goes through a queue and returns none.
 */
#include "platform/TaskManager.h"

#include "engine/core/Engine.h"
#include "platform/Debugger.h"
#include "platform/TaskRunner.h"

namespace {

engine::Routine FrameCountRoutine(int yieldCount, std::function<void()> act) {
    // A count of 2 waits two frames; zero or less runs the action without waiting for a frame.
    for (int iterations = 0; iterations < yieldCount; ++iterations) co_await engine::NextFrame();
    act();
}

engine::Routine SecondsRoutine(float waitSec, std::function<void()> act) {
    co_await engine::WaitSeconds(waitSec);
    act();
}

// Reports a missing action and also returns the result, so callers can stop with an empty handle
// instead of invoking an empty function.
bool Present(const std::function<void()>& act, const char* where) {
    Larkspire::Diagnostics::Debugger::Assert(static_cast<bool>(act),
                                             std::string(where) + " : action is null");
    return static_cast<bool>(act);
}

}  // namespace

engine::RoutineHandle TaskManager::DoNextFrame(std::function<void()> act, int yieldCount) {
    if (!Present(act, "TaskManager.DoNextFrame")) return {};
    return TaskRunner::Instance().Run(FrameCountRoutine(yieldCount, std::move(act)));
}

engine::RoutineHandle TaskManager::DoSecondsAfter(std::function<void()> act, float sec) {
    if (!Present(act, "TaskManager.DoSecondsAfter")) return {};
    return TaskRunner::Instance().Run(SecondsRoutine(sec, std::move(act)));
}

engine::RoutineHandle TaskManager::StartCoroutine(engine::Routine coR) {
    return TaskRunner::Instance().Run(std::move(coR));
}

void TaskManager::Cancel(const engine::RoutineHandle& token) {
    // A routine that has already ended is left alone, so cancelling late or twice does nothing.
    if (token.IsRunning()) engine::Engine::Get().Routines().Stop(token);
}

void TaskManager::ExecuteOnMainThread(std::function<void()> act) {
    // Called from other threads: it must not touch the runner object, only the queue.
    TaskRunner::Enqueue(std::move(act));
}
