/*
 * Builds, activates, moves and tears down the object tree. Ownership sits in one place at a time,
 * the parent's children_ or the scene for a root, and Detach takes it out of there. RefreshActive
 * turns activeSelf_ and the parent's state into activeInHierarchy_ and passes a change down to
 * components and children, so code that creates or moves an object links it first and refreshes
 * after. Queued destruction goes through the engine, while DestroyImmediate runs TearDownTree on
 * the spot.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components; handles to any of them read none from here on.
    children_.clear();
    components_.clear();
    Kill();
}

Ref<GameObject> GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        raw->parent_ = &p;
        p.children_.push_back(std::move(owned));
        p.Stir();
        raw->RefreshActive(p.activeInHierarchy_);
    } else {
        Engine::Get().ActiveScene().Adopt(std::move(owned));
        raw->RefreshActive(true);
    }
    return raw->ref();
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

bool GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("GameObject.SetLayer : '" + name_ + "' layer " + std::to_string(layer) +
                   " is out of range 0..31");
        return false;
    }
    layer_ = layer;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (active) Stir();
    // A root counts as having an active parent once a scene holds it. Under an inactive parent
    // only activeSelf_ changes, and the object wakes when the parent does.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !tornDown_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Size and flag are read again on each pass, so the loop copes with Activate adding
        // components or switching this object off.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) components_[i]->Activate();
        for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) children_[i]->RefreshActive(true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            c->Deactivate();
            // Routines end with their object's deactivation, not with a disabled component.
            if (Engine::Exists()) Engine::Get().Routines().StopAll(c);
        }
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(false);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    Stir();
    if (activeInHierarchy_) raw->Activate();
}

void GameObject::Stir() {
    // A quiet mark speaks for the whole subtree, so something new here makes the marks of this
    // object and its ancestors up to the root untrue.
    for (GameObject* o = this; o; o = o->parent_) o->quietTree_ = 0;
    if (Engine::Exists()) ++Engine::Get().stirs_;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_ || object->tornDown_) return;
    object->pendingDestroy_ = true;
    Engine::Get().EnqueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    Engine::Get().EnqueueDestroy(component);
}

void GameObject::TearDownTree() {
    if (tornDown_) return;
    if (activeInHierarchy_) RefreshActive(false);  // OnDisable through the whole tree first
    // From here RefreshActive can only compute false for this object, so it cannot be activated
    // again while its components are torn down.
    tornDown_ = true;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->TearDown();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->TearDownTree();
    Kill();
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object || object->tornDown_) return;
    object->TearDownTree();
    std::unique_ptr<GameObject> owned = object->Detach();
    owned.reset();
}

void GameObject::DestroyImmediate(Component* component) {
    if (!component) return;
    GameObject* owner = component->owner_;
    component->TearDown();
    // TearDownTree may be looping over components_ by index at this point, and an erase would
    // shift entries under it.
    if (!owner || owner->tornDown_) return;  // goes with its object
    auto& cs = owner->components_;
    auto it = std::find_if(cs.begin(), cs.end(), [&](auto& c) { return c.get() == component; });
    if (it != cs.end()) cs.erase(it);
}

// The caller receives the whole subtree and destroys it by dropping the pointer. An object with
// neither parent nor scene yields null, and active flags are left as they were for the caller to
// refresh.
std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& ch = parent_->children_;
        auto it = std::find_if(ch.begin(), ch.end(), [&](auto& c) { return c.get() == this; });
        if (it != ch.end()) {
            owned = std::move(*it);
            ch.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        owned = scene_->Release(this);
    }
    return owned;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ && (parent || scene_)) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("GameObject.SetParent : '" + name_ + "' cannot become a child of its own descendant");
            return;
        }
    // World values and the home scene are read before Detach, because both are found through
    // parent_.
    Vector3 worldPos = transform_.position();
    float worldZ = transform_.eulerZ();
    Vector3 worldScale = transform_.lossyScale();
    Scene* home = scene();

    std::unique_ptr<GameObject> owned = Detach();
    if (!owned) return;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
        parent->Stir();
    } else {
        Scene* target = home ? home : &Engine::Get().ActiveScene();
        target->Adopt(std::move(owned));
    }
    if (keepWorld) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerZ(worldZ);
        Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3::One();
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5; on an axis
        // where the parent is 0, the world value is kept to avoid dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

}  // namespace engine
