#pragma once
// The shared walk of the two component singletons (the core module's, kept across scene loads,
// and the platform's, which lives with its scene). T is the derived component itself.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace detail {

template <typename T, bool KeptAcrossLoads>
class SingletonComponentBase : public engine::Component {
  public:
    // The live instance: the recorded one, else the first active T in the loaded scenes, else a
    // temporary one made on an object of its own. May still be none after the error line.
    static T* Instance() {
        if (T* live = instance_.get_if()) return live;
        instance_ = engine::Engine::Get().FindObjectOfType<T>();
        if (T* found = instance_.get_if()) return found;
        const std::string name = engine::FullTypeName<T>();
        engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
        auto object = engine::GameObject::Create("Temp Instance of " + name);
        T* made = object->template AddComponent<T>();
        if (!instance_) instance_ = made;  // its object may have been inactive, so no Awake yet
        if (!instance_) engine::Log::Error("Problem during the creation of " + name);
        return instance_.get_if();
    }

    // One-time set-up of the instance that becomes the singleton.
    virtual void Init() {}

    bool IsValid() { return Instance() == this; }
    void Idle() {}

    // Derived classes that handle creation themselves call this within their own Awake.
    void Awake() override {
        if constexpr (KeptAcrossLoads) engine::Engine::Get().DontDestroyOnLoad(&gameObject());
        T* live = instance_.get_if();
        if (live && live != this) {
            engine::Log::Error("Singleton " + engine::FullTypeName<T>() +
                               " already exists: the duplicate component is destroyed.");
            engine::GameObject::Destroy(this);
            return;
        }
        instance_ = static_cast<T*>(this);
        Init();
    }

    void OnApplicationQuit() override { instance_ = nullptr; }

  private:
    static inline engine::Ref<T> instance_;
};

}  // namespace detail
