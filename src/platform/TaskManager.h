#pragma once
// Delays, routines and main-thread hand-over for code that is not a scene component. Everything
// runs on the persistent task runner, so it survives scene loads; every wait is frame-stepped.
// Delayed calls and routines answer a handle, the token that cancels them.
#include <functional>

#include "engine/core/Routine.h"

class TaskManager {
  public:
    // act runs after yieldCount frames; with 0 or less, at once inside this call.
    static engine::RoutineHandle DoNextFrame(std::function<void()> act, int yieldCount = 1);
    // act runs in the first frame after sec seconds of game time (never in this frame).
    static engine::RoutineHandle DoSecondsAfter(std::function<void()> act, float sec);
    static engine::RoutineHandle StartCoroutine(engine::Routine coR);
    static engine::RoutineHandle StartRoutine(engine::Routine coR) { return StartCoroutine(std::move(coR)); }
    // A cancelled call never runs; a finished or none token is ignored.
    static void Cancel(const engine::RoutineHandle& token);
    // Any thread: act runs in the next main-thread drain, in call order.
    static void ExecuteOnMainThread(std::function<void()> act);
};
