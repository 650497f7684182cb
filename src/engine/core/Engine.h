#pragma once
// The engine: clock, scenes and the frame loop. One frame runs its phases in a fixed order (see
// src/engine/README.md); presentation modules (input, tweens, animators, drawing) plug in as systems.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// A presentation or platform module that runs at fixed points of the frame.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnPlatformEvents() {}  // window and application events
    virtual void OnInput() {}           // pointer and keys for this frame
    virtual void OnTweens() {}
    virtual void OnAnimators() {}  // animators and particle players
    virtual void OnLayout() {}
    virtual void OnDraw() {}
    virtual void OnSceneReplaced() {}
    // A scene by that name is about to be built (replacing the others, or added beside them).
    virtual void OnSceneLoading(const std::string& /*name*/) {}
};

struct SceneLoad {
    std::string name;
    bool additive = false;
    float progress = 0;  // stops at 0.9 while activation is held
    bool isDone = false;
    bool allowSceneActivation = true;
};

class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;

    // The newest live engine is the current one; tests make their own with a FixedClock.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    Clock& GetClock() { return *clock_; }
    FixedClock* GetFixedClock() { return dynamic_cast<FixedClock*>(clock_.get()); }
    Time::State& TimeState() { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    // One frame, every phase.
    void Frame();
    // Fixed-step driver: each frame first moves the clock by the fixed step (1/60 s unless set).
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }
    double FixedStep() const { return fixedStep_; }
    void StepFrames(int frames);
    void RunFor(double seconds);
    // Steps until the predicate holds; answers false after maxFrames without it.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 100000);
    // Real-time driver: frames at the target rate until keepRunning answers false or quit is requested.
    void RunRealTime(int targetFps, const std::function<bool()>& keepRunning);

    // Scenes are built by registered functions by name.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // The registered names, in alphabetical order.
    static std::vector<std::string> SceneNames();
    // Replacement happens at the end of the current frame (at once outside a frame).
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name, bool additive = false);
    Scene& ActiveScene() { return *active_; }
    // New objects go to the active scene. The persistent scene cannot be made active; false then,
    // or for a scene that is not loaded.
    bool SetActiveScene(Scene* scene);
    // The newest loaded scene of that name; none when none is.
    Scene* FindScene(const std::string& name) const;
    // Tears the scene down at the end of the current frame (of the next one when called between
    // frames); the operation reports done in the frame after. When it was the active scene, the
    // newest other scene becomes active, or a new empty one.
    std::shared_ptr<SceneLoad> UnloadSceneAsync(Scene* scene);
    Scene& PersistentScene() { return *scenes_.front(); }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    // Whether the scene is still loaded (a pointer kept across an unload may not be).
    bool IsLoaded(const Scene* scene) const {
        for (const auto& s : scenes_)
            if (s.get() == scene) return true;
        return false;
    }
    void DontDestroyOnLoad(GameObject* object);

    // Global queries, in scene then hierarchy order.
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType() const {
        for (auto& s : scenes_)
            for (auto& r : s->roots())
                if (T* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& s : scenes_)
            for (auto& r : s->roots())
                for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // FindObjectsOfType for components that play an engine role (ComponentRole), without a cast
    // per component; active objects only.
    template <typename T>
    std::vector<T*> FindObjectsWithRole(uint32_t role) const {
        std::vector<T*> out;
        for (auto& s : scenes_)
            for (auto& r : s->roots()) r->template CollectRole<T>(role, out);
        return out;
    }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // An engine-owned system made on first use (the tween manager, the renderer, input, audio).
    // It lives as long as this engine and is destroyed after the scenes.
    template <typename T>
    T& System() {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        ownedSystems_.push_back(std::move(owned));
        AddSystem(&ref);
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Application events reach every active component's hooks; pause and quit also flush preferences.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    bool InFrame() const { return inFrame_; }

    // Used by GameObject and Component.
    void EnqueueStart(Component* component);
    void EnqueueDestroy(GameObject* object);
    void EnqueueDestroy(Component* component);

  private:
    friend class GameObject;
    // Calls f on every active component whose hook `bit` names may be its own; answers whether
    // the whole tree turned out quiet for it, and marks it so.
    template <uint8_t bit, typename F>
    bool VisitHook(GameObject& object, F& f);
    uint64_t stirs_ = 0;  // tree changes that undo quiet marks

    void RunStartPhase();
    void RunDestroyPhase();
    void ReplaceScene(const std::string& name, bool additive);
    void ProcessSceneLoads();
    void ProcessSceneUnloads();
    void ForEachSystem(void (EngineSystem::*hook)());

    std::unique_ptr<Clock> clock_;
    Time::State time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::pair<Scene*, std::shared_ptr<SceneLoad>>> unloads_;
    std::vector<std::shared_ptr<SceneLoad>> unloaded_;  // done at the next frame's start
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    double fixedStep_ = 1.0 / 60.0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    int targetFrameRate_ = 60;
    Engine* previous_ = nullptr;
};

}  // namespace engine
