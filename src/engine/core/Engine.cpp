/*
 * Runs the frame loop and owns the scenes it walks. Frame takes the clocks, the systems, Start,
 * Update, routines, LateUpdate and drawing in a fixed order; queued destroys, unloads and loads
 * are applied at its end, after the walks over the scenes. The first entry of scenes_ is the
 * persistent scene, so code that picks, unloads or replaces scenes starts from index 1. StepFrames
 * advances the clock by a fixed step before each frame, while RunRealTime paces frames by
 * sleeping.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// A function-local static is built on first use, so scenes can be registered during static
// initialisation of other source files. The map keeps the names sorted, which is the order
// SceneNames returns.
std::map<std::string, Engine::SceneBuilder>& SceneRegistry() {
    static std::map<std::string, Engine::SceneBuilder> registry;
    return registry;
}

// Visits objects depth first in hierarchy order, skipping inactive branches.
template <typename F>
void VisitActive(GameObject& object, F& f) {
    if (!object.activeInHierarchy()) return;
    auto& comps = object.components();
    // By index against the current size, since a hook may add components and reallocate the list.
    for (size_t i = 0; i < comps.size(); ++i) f(comps[i].get());
    auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) VisitActive(*children[i], f);
}

}  // namespace

// Calls f on the components whose hook is not known to be quiet, and returns whether the whole
// tree is quiet. Take an object whose one started component inherits the base Update: the first
// walk calls it, the base sets the bit, and the tree is marked, so the next walk returns at the
// first test. A component not yet started is not called, keeps its bit clear and so keeps its tree
// unmarked.
template <uint8_t bit, typename F>
bool Engine::VisitHook(GameObject& object, F& f) {
    // An inactive tree holds nothing to call now; its activation stirs its ancestors.
    if ((object.quietTree_ & bit) || !object.activeInHierarchy()) return true;
    const uint64_t stirs = stirs_;
    bool quiet = true;
    auto& comps = object.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->quietHooks_ & bit) continue;
        f(c);
        // Read again after the call, because the hook itself may have set the bit.
        if (!(c->quietHooks_ & bit)) quiet = false;
    }
    auto& children = object.children_;
    for (size_t i = 0; i < children.size(); ++i)
        if (!VisitHook<bit>(*children[i], f)) quiet = false;
    // A hook that added a component or child anywhere meanwhile leaves the tree unmarked.
    if (quiet && stirs == stirs_) object.quietTree_ |= bit;
    return quiet;
}

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<RealClock>()) {
    // Engines nest: the newest is current, and its destructor puts the earlier one back.
    previous_ = gCurrent;
    gCurrent = this;
    // The persistent scene must come first; the loops that start at index 1 rely on it.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

Engine::~Engine() {
    // Routines stop before the objects they may use are torn down. The second call below ends
    // those started by OnDisable or OnDestroy during the teardown.
    routines_.StopEverything();
    // Scene objects first (newest scene first), the persistent ones last.
    while (scenes_.size() > 1) {
        scenes_.back()->Clear();
        scenes_.pop_back();
    }
    scenes_.front()->Clear();
    routines_.StopEverything();
    scenes_.clear();
    systems_.clear();
    while (!ownedSystems_.empty()) ownedSystems_.pop_back();  // newest first
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Get() {
    if (!gCurrent) {
        // Code that reads time or makes objects outside any engine still gets a quiet, fixed one.
        static Engine fallback(std::make_unique<FixedClock>());
        gCurrent = &fallback;
    }
    return *gCurrent;
}

// Unlike Get, this does not create the fallback engine, so teardown code can ask it first.
bool Engine::Exists() {
    return gCurrent != nullptr;
}

void Engine::Frame() {
    // While this is set, LoadScene stores its request instead of replacing scenes under the walks.
    inFrame_ = true;
    // 1. clocks
    Time::BeginFrame(time_, *clock_);
    // An async load takes steps across frames: it is raised to 0.9 below, ProcessSceneLoads takes
    // it to 1 at the end of a frame once activation is allowed, and the next frame marks it done
    // here and drops it.
    for (auto& op : loads_)
        if (op->progress >= 1.f) op->isDone = true;
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& op) { return op->isDone; }),
                 loads_.end());
    for (auto& op : loads_)
        if (op->progress < 0.9f) op->progress = 0.9f;
    // Scenes unloaded at the end of the last frame are reported done only now, as loads are.
    for (auto& op : unloaded_) op->isDone = true;
    unloaded_.clear();
    // 2. platform events, then input
    ForEachSystem(&EngineSystem::OnPlatformEvents);
    ForEachSystem(&EngineSystem::OnInput);
    // 3. work handed over from other threads
    MainThreadQueue::Drain();
    // 4. Start
    RunStartPhase();
    // 5. Update
    auto update = [](Component* c) {
        // A component first enabled during this walk is not started yet, so its Update waits for a
        // later Start phase.
        if (c->live_ && c->started_ && !c->destroyed_) c->SafeCall("Update", [c] { c->Update(); });
    };
    for (size_t s = 0; s < scenes_.size(); ++s)
        for (size_t r = 0; r < scenes_[s]->roots_.size(); ++r)
            VisitHook<Component::kQuietUpdate>(*scenes_[s]->roots_[r], update);
    // 6. routines
    routines_.RunRoutinePhase();
    // 7. tweens, animators and particles
    ForEachSystem(&EngineSystem::OnTweens);
    ForEachSystem(&EngineSystem::OnAnimators);
    // 8. LateUpdate
    auto late = [](Component* c) {
        if (c->live_ && c->started_ && !c->destroyed_) c->SafeCall("LateUpdate", [c] { c->LateUpdate(); });
    };
    for (size_t s = 0; s < scenes_.size(); ++s)
        for (size_t r = 0; r < scenes_[s]->roots_.size(); ++r)
            VisitHook<Component::kQuietLateUpdate>(*scenes_[s]->roots_[r], late);
    // 9. layout and draw
    ForEachSystem(&EngineSystem::OnLayout);
    ForEachSystem(&EngineSystem::OnDraw);
    // 10. end-of-frame waits
    routines_.RunEndOfFramePhase();
    // 11. deferred destroys, then a scene replacement
    RunDestroyPhase();
    ProcessSceneUnloads();
    ProcessSceneLoads();
    inFrame_ = false;
}

void Engine::RunStartPhase() {
    // A Start hook may activate more components; they join the emptied queue and are started in
    // the next round of the same frame. The limit of 64 rounds keeps an endless chain from hanging
    // the frame, and what is left waits for the next one.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get_if();
            if (!c) continue;
            // Cleared before the checks, so a component disabled while it waited can be queued
            // again by its next Activate.
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || !c->isActiveAndEnabled()) continue;
            // Set before the call: a Start that throws is not tried again, and Update still
            // follows.
            c->started_ = true;
            c->SafeCall("Start", [c] { c->Start(); });
        }
    }
}

void Engine::RunDestroyPhase() {
    // Destroys requested by hooks during a round are taken in the next, up to the same limit.
    // Queues hold handles, read just before use, so an entry whose target is already gone is
    // skipped.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& c : comps)
            if (Component* p = c.get_if()) GameObject::DestroyImmediate(p);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (auto& o : objects)
            if (GameObject* p = o.get_if()) GameObject::DestroyImmediate(p);
    }
}

void Engine::EnqueueStart(Component* component) {
    component->startQueued_ = true;
    startQueue_.emplace_back(component);
}

void Engine::EnqueueDestroy(GameObject* object) {
    destroyObjects_.emplace_back(object);
}
void Engine::EnqueueDestroy(Component* component) {
    destroyComponents_.emplace_back(component);
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first because Frame reads it at its start.
        clock_->AdvanceFrame(fixedStep_);
        Frame();
    }
}

void Engine::RunFor(double seconds) {
    // Rounds up to whole frames, with a small allowance for division error: 2.5 steps run 3
    // frames, and 3.0000000001 steps also run 3, not 4. Negative times run none.
    int frames = static_cast<int>(std::ceil(seconds / fixedStep_ - 1e-9));
    StepFrames(std::max(frames, 0));
}

// Tests before each frame and once after the last, so maxFrames of 3 means at most 3 frames and 4
// tests.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        StepFrames(1);
    }
    return predicate();
}

void Engine::RunRealTime(int targetFps, const std::function<bool()>& keepRunning) {
    using clock = std::chrono::steady_clock;
    while (!quitRequested_) {
        auto start = clock::now();
        Frame();
        if (quitRequested_ || (keepRunning && !keepRunning())) break;
        // The wait counts from the start of the frame, so its work is included: at 50 fps the
        // period is 20000 microseconds, and a frame that took 5 ms sleeps about 15. A target of
        // zero or less does not sleep.
        if (targetFps > 0)
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / targetFps));
    }
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    SceneRegistry()[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) {
    return SceneRegistry().count(name) != 0;
}

std::vector<std::string> Engine::SceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : SceneRegistry()) names.push_back(name);
    return names;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    if (inFrame_) {
        // One slot only: of several calls within a frame, the last wins.
        pendingScene_ = name;
        hasPendingScene_ = true;
    } else {
        ReplaceScene(name, false);
    }
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name, bool additive) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoad>();
    op->name = name;
    op->additive = additive;
    loads_.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    if (hasPendingScene_) {
        // Cleared first, so a LoadScene made by the builder itself is kept for the next frame.
        hasPendingScene_ = false;
        ReplaceScene(pendingScene_, false);
    }
    // Loads whose activation is allowed replace the scene now and report done in the next frame.
    auto ops = loads_;
    // Walks a copy, because a builder may call LoadSceneAsync and grow loads_.
    for (auto& op : ops) {
        if (op->progress >= 0.9f && op->progress < 1.f && op->allowSceneActivation) {
            op->progress = 1.f;
            ReplaceScene(op->name, op->additive);
        }
    }
}

bool Engine::SetActiveScene(Scene* scene) {
    // Starts past the persistent scene, which therefore cannot become the active one.
    for (size_t i = 1; i < scenes_.size(); ++i) {
        if (scenes_[i].get() == scene) {
            active_ = scene;
            return true;
        }
    }
    return false;
}

Scene* Engine::FindScene(const std::string& name) const {
    // Runs from the newest scene down to index 1, so with three scenes it looks at 2, then 1. Of
    // scenes with the same name the newest is found.
    for (size_t i = scenes_.size(); i-- > 1;)
        if (scenes_[i]->name() == name) return scenes_[i].get();
    return nullptr;
}

std::shared_ptr<SceneLoad> Engine::UnloadSceneAsync(Scene* scene) {
    bool loaded = false;
    // Compares addresses only; the pointer is not followed until it is known to be a loaded scene.
    for (size_t i = 1; i < scenes_.size(); ++i) loaded = loaded || scenes_[i].get() == scene;
    if (!loaded) {
        Log::Error("Unloading a scene that is not loaded");
        return nullptr;
    }
    // A repeated request shares the operation already pending.
    for (auto& [pending, op] : unloads_)
        if (pending == scene) return op;
    auto op = std::make_shared<SceneLoad>();
    op->name = scene->name();
    op->additive = true;
    unloads_.emplace_back(scene, op);
    return op;
}

void Engine::ProcessSceneUnloads() {
    // Taken out first, so an unload requested by a hook during Clear goes to the next frame and
    // does not disturb this loop.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& [scene, op] : unloads) {
        auto it = std::find_if(scenes_.begin() + 1, scenes_.end(), [s = scene](auto& p) { return p.get() == s; });
        if (it != scenes_.end()) {
            (*it)->Clear();
            scenes_.erase(it);
        }
        // active_ must not be left pointing at a freed scene: the newest remaining one takes over,
        // or an empty one when only the persistent scene is left.
        if (active_ == scene) {
            if (scenes_.size() < 2) scenes_.push_back(std::make_unique<Scene>("Untitled"));
            active_ = scenes_.back().get();
        }
        op->progress = 1.f;
        unloaded_.push_back(op);
    }
}

// Systems hear of the load while the old scenes still exist. Unless additive, all but the
// persistent scene are then cleared, newest first, and the builder fills a new scene that is
// active while it runs.
void Engine::ReplaceScene(const std::string& name, bool additive) {
    auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end()) return;
    for (size_t i = 0; i < systems_.size(); ++i) {
        EngineSystem* s = systems_[i];
        Guard("engine system", [&] { s->OnSceneLoading(name); });
    }
    if (!additive) {
        while (scenes_.size() > 1) {
            scenes_.back()->Clear();
            scenes_.pop_back();
        }
        // Unloads still pending went with the scenes; their operations are done.
        for (auto& [scene, op] : unloads_) {
            op->progress = 1.f;
            unloaded_.push_back(op);
        }
        unloads_.clear();
    }
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene* previous = active_;
    active_ = scenes_.back().get();
    // A copy, so registering the same name from inside the builder cannot replace the function
    // being run.
    SceneBuilder builder = it->second;
    Guard("scene builder '" + name + "'", [&] { builder(*active_); });
    // previous may be used only for an additive load; otherwise the scene it points to was freed
    // above.
    if (additive && previous) active_ = previous;
    ForEachSystem(&EngineSystem::OnSceneReplaced);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, since ownership is held at the root. Nothing happens when the root has
    // no scene or is already persistent.
    GameObject* root = &object->transform().root()->gameObject();
    Scene* from = root->scene();
    if (!from || from->persistent()) return;
    if (auto owned = from->Release(root)) PersistentScene().Adopt(std::move(owned));
}

// Searches the persistent scene first, then the others from oldest to newest, testing each active
// root before its descendants.
GameObject* Engine::Find(std::string_view name) const {
    for (auto& s : scenes_)
        for (auto& r : s->roots()) {
            if (!r->activeInHierarchy()) continue;
            if (r->name() == name) return r.get();
            if (Transform* t = r->transform().FindDeep(name, true)) return &t->gameObject();
        }
    return nullptr;
}

// Adding a system twice has no effect. Only the pointer is kept here, so it must be removed before
// the system dies.
void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::ForEachSystem(void (EngineSystem::*hook)()) {
    // By index, since a hook may add a system and reallocate the list.
    for (size_t i = 0; i < systems_.size(); ++i) {
        EngineSystem* s = systems_[i];
        Guard("engine system", [&] { (s->*hook)(); });
    }
}

void Engine::SendApplicationPause(bool paused) {
    auto f = [paused](Component* c) {
        if (c->live_) c->SafeCall("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    };
    // Uses the plain walk: quiet marks speak only of Update and LateUpdate, so a tree quiet for
    // those may still want this hook.
    for (size_t s = 0; s < scenes_.size(); ++s)
        for (size_t r = 0; r < scenes_[s]->roots_.size(); ++r) VisitActive(*scenes_[s]->roots_[r], f);
    // A paused app may be killed without another word: what was written must reach disk now.
    if (paused) Preferences::OnApplicationPause();
}

void Engine::SendApplicationFocus(bool focused) {
    auto f = [focused](Component* c) {
        if (c->live_) c->SafeCall("OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    };
    for (size_t s = 0; s < scenes_.size(); ++s)
        for (size_t r = 0; r < scenes_[s]->roots_.size(); ++r) VisitActive(*scenes_[s]->roots_[r], f);
}

void Engine::SendApplicationQuit() {
    auto f = [](Component* c) {
        if (c->live_) c->SafeCall("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    };
    for (size_t s = 0; s < scenes_.size(); ++s)
        for (size_t r = 0; r < scenes_[s]->roots_.size(); ++r) VisitActive(*scenes_[s]->roots_[r], f);
    // Comes after the hooks, so that what they write is there when preferences handle the quit.
    Preferences::OnApplicationQuit();
}

}  // namespace engine
