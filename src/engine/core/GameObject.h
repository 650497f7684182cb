#pragma once
// A scene object: a name, an active flag, a transform, ordered children and ordered components.
// Parents own their children and objects own their components; game code holds Ref handles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
  public:
    // Creates an active object at the root of the active scene, or under a parent.
    static Ref<GameObject> Create(std::string name = "GameObject", Transform* parent = nullptr);
    static Ref<GameObject> Create(std::string name, GameObject* parent) {
        return Create(std::move(name), parent ? &parent->transform() : nullptr);
    }

    // Destroy takes effect in the frame's deferred-destroy phase; until then the target lives.
    static void Destroy(GameObject* object);
    static void Destroy(const Ref<GameObject>& object) { Destroy(object.get_if()); }
    static void Destroy(Component* component);
    // At once: only for teardown code outside the frame phases (and scene replacement).
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool pendingDestroy() const { return pendingDestroy_; }
    // The object's layer, 0..31: a camera draws and hits it when the layer's bit is in its culling
    // mask. A value out of range is refused with a log line and the layer stays as it was (a
    // clamped value would put the object on some other screen's layer).
    static constexpr int kLayerCount = 32;
    int layer() const { return layer_; }
    uint32_t layerBit() const { return 1u << static_cast<unsigned>(layer_); }
    bool SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }

    // First component that is a T (derived types included), in component order.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // First live component playing an engine role (ComponentRole), cast to T without a search.
    template <typename T>
    T* GetRole(uint32_t role) const {
        for (auto& c : components_)
            if (!c->destroyed_ && (c->roles() & role)) return static_cast<T*>(c.get());
        return nullptr;
    }

    // Live components of active objects at and below this one playing a role, in hierarchy order.
    template <typename T>
    void CollectRole(uint32_t role, std::vector<T*>& out) const {
        if (!activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_ && (c->roles() & role)) out.push_back(static_cast<T*>(c.get()));
        for (auto& ch : children_) ch->CollectRole<T>(role, out);
    }

    // First component whose type is exactly T.
    template <typename T>
    T* GetComponentExact() const {
        for (auto& c : components_)
            if (!c->destroyed_ && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self and descendants in hierarchy order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers to every component that registered `name`, in component order; answers whether any
    // received it. With `required` and no receiver, an error is logged.
    bool SendMessage(std::string_view name);
    bool SendMessage(std::string_view name, const Value& argument, bool required = false);
    // To this object and every active descendant.
    void BroadcastMessage(std::string_view name, const Value& argument);

    // Hierarchy (Transform forwards here).
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    void SetParent(GameObject* parent, bool keepWorld = true);

  private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    // Something new under this object: the frame walk must look through it and its ancestors again.
    void Stir();
    void RefreshActive(bool parentActive);
    void TearDownTree();
    std::unique_ptr<GameObject> Detach();  // from its parent or scene
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool tornDown_ = false;
    uint8_t quietTree_ = 0;  // Component::kQuiet* bits that hold for every component below
    int layer_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
