/*
 * Runs a scene change as one routine that Change starts on RoutineWorker. CoChange polls the load
 * once a frame, sends the shown progress to the receiver and frees the activation when that value
 * reaches 1. After the load it switches the active scene, waits for the old one to unload and
 * reports completion. Each report asks the Receiver again, since the target may go during a wait.
 */
#include "screenfw/EngineSceneManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "screenfw/RoutineWorker.h"

namespace {

// A target that is not a component has no owner to watch, so its raw pointer must stay valid until
// the completion call.
struct Receiver {
    IChangeScene* target = nullptr;
    engine::Ref<engine::Component> owner;
    bool hasOwner = false;

    IChangeScene* get() const { return hasOwner && !owner ? nullptr : target; }
};

float Lerp(float from, float to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return from + (to - from) * t;
}

engine::Routine CoChange(std::string sceneName, Receiver receiver) {
    engine::Engine& e = engine::Engine::Get();
    engine::Scene* old = &e.ActiveScene();
    // 1.
    engine::Log::Info("CurrentScene: " + old->name());
    auto load = e.LoadSceneAsync(sceneName, true);
    // The receiver hears nothing in this case, not even the completion.
    if (!load) co_return;  // not registered: logged by the engine
    load->allowSceneActivation = false;
    float timer = 0;
    // 2. the progress shown runs to 1 before the scene may activate
    while (!load->isDone) {
        timer += static_cast<float>(engine::Time::deltaTime());
        float shown = 0;
        if (load->progress >= 0.9f) {
            // A timer of 1 shows 0.5 here and a timer of 2 shows 1, which lets the scene activate.
            shown = Lerp(0, 1, timer * 0.5f);
            if (shown >= 1) load->allowSceneActivation = true;
        } else {
            // With progress at 0.4, a timer of 1 shows 0.2; at 2 it shows 0.4 and the timer starts
            // over.
            shown = Lerp(0, load->progress, timer * 0.5f);
            if (shown >= load->progress) timer = 0;
        }
        if (IChangeScene* r = receiver.get())
            engine::Guard("OnChangeSceneUpdate", [r, shown] { r->OnChangeSceneUpdate(shown); });
        co_await engine::NextFrame();
    }
    // 3.
    engine::Log::Info("CleanUp: " + (e.IsLoaded(old) ? old->name() : std::string("(gone)")));
    if (engine::Scene* loaded = e.FindScene(sceneName)) e.SetActiveScene(loaded);
    // The old scene may have gone during the waits, so IsLoaded is asked before the pointer is
    // used. A persistent scene stays loaded.
    if (e.IsLoaded(old) && !old->persistent()) {
        auto unload = e.UnloadSceneAsync(old);
        if (unload) {
            // A named awaiter: g++ 12 may destroy a co_await operand's temporaries twice, and this
            // predicate holds a shared pointer.
            auto unloaded = engine::WaitUntil([unload] { return unload->isDone; });
            co_await unloaded;
        }
    }
    co_await engine::NextFrame();
    if (IChangeScene* r = receiver.get()) engine::Guard("OnChangeSceneComplete", [r] { r->OnChangeSceneComplete(); });
}

}  // namespace

void EngineSceneManager::Change(const std::string& sceneName, IChangeScene* changeScene) {
    Receiver receiver;
    receiver.target = changeScene;
    if (auto* component = dynamic_cast<engine::Component*>(changeScene)) {
        receiver.owner = component;
        receiver.hasOwner = true;
    }
    RoutineWorker::DoRoutine(CoChange(sceneName, std::move(receiver)));
}
