#pragma once
// The process-wide runner behind TaskManager: one persistent scene object "TaskRunner" carrying
// MonoTask, made on first use (an existing object of that name receives the component).
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/MonoTask.h"

class TaskRunner {
  public:
    // Made again when its object is gone (a new engine, or Destroy).
    static TaskRunner& Instance();

    // Starts the routine on the runner; none when the runner component is missing or disabled.
    engine::RoutineHandle Run(engine::Routine routine);
    // Stops every routine running on the runner.
    void Stop();
    // Stop, destroy the runner object and forget the instance.
    static void Destroy();
    // Queues the action for the next main-thread drain (main thread: asserts the runner exists).
    void ExecuteOnMainThread(std::function<void()> act);
    // The queueing itself, safe from any thread; an empty action is skipped with a warning when
    // its turn comes.
    static void Enqueue(std::function<void()> act);

    MonoTask* Runner() const { return runner_.get_if(); }

  private:
    static void InitInstance();
    engine::Ref<MonoTask> runner_;
};
