/*
 * Keeps one runner component on a scene object that outlives scene loads and starts routines on
 * it. Instance() builds the pair on demand; Run, Stop and Destroy then reach the component through
 * a reference that may have gone empty, so they test it first. Queued actions take a separate
 * path: they go to the engine's main-thread queue, and Enqueue needs no runner object.
 */
#include "platform/TaskRunner.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/Debugger.h"

namespace {

std::unique_ptr<TaskRunner>& Current() {
    static std::unique_ptr<TaskRunner> instance;
    return instance;
}

}  // namespace

TaskRunner& TaskRunner::Instance() {
    // Two cases lead to a rebuild: no holder yet, or a holder whose component is gone. Testing
    // both keeps a stale holder from being returned.
    if (!Current() || !Current()->runner_) InitInstance();
    return *Current();
}

void TaskRunner::InitInstance() {
    auto& engine = engine::Engine::Get();
    engine::GameObject* object = engine.Find("TaskRunner");
    if (!object) object = engine::GameObject::Create("TaskRunner").get();
    // Also a found one: routines on the runner must survive scene loads.
    engine.DontDestroyOnLoad(object);
    Current() = std::make_unique<TaskRunner>();
    Current()->runner_ = object->AddComponent<MonoTask>();
}

engine::RoutineHandle TaskRunner::Run(engine::Routine routine) {
    MonoTask* runner = runner_.get_if();
    if (!runner || !runner->enabled()) return {};
    // A routine cannot start on an inactive object.
    runner->gameObject().SetActive(true);
    return runner->StartRoutine(std::move(routine));
}

void TaskRunner::Stop() {
    if (MonoTask* runner = runner_.get_if()) runner->StopAllRoutines();
}

void TaskRunner::Destroy() {
    auto& current = Current();
    if (!current) return;
    current->Stop();
    if (MonoTask* runner = current->runner_.get_if()) {
        engine::GameObject* object = &runner->gameObject();
        if (engine::Engine::Get().InFrame())
            engine::GameObject::Destroy(object);
        else
            engine::GameObject::DestroyImmediate(object);
    }
    current.reset();
}

void TaskRunner::ExecuteOnMainThread(std::function<void()> act) {
    Larkspire::Diagnostics::Debugger::Assert(static_cast<bool>(runner_),
                                             "TaskRunner.ExecuteOnMainThread : no runner");
    Enqueue(std::move(act));
}

void TaskRunner::Enqueue(std::function<void()> act) {
    if (!act) {
        // The warning is posted instead of logged here, so it keeps the empty action's place in
        // the queue. Calling an empty std::function would throw std::bad_function_call.
        engine::MainThreadQueue::Post([] {
            Larkspire::Diagnostics::Debugger::LogWarning(
                "MonoTask.Update executeOnMainThreadQueue action is null");
        });
        return;
    }
    engine::MainThreadQueue::Post(std::move(act));
}
