#pragma once
// Scene-object helpers of the game's own: the bounds of what an object and its active subtree
// draw, its descendants in stack-walk order, their components of a type, and removing components.
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"

namespace WRExtention {

class WrenExtention {
  public:
    // The box around the renderers of go and its active descendants (inactive ones are skipped
    // with their subtree). With keepCenter the centre is mirrored through go's world position.
    // An inactive go logs an error; it and a subtree without renderers give the all-zero box.
    static engine::Bounds GetBoundsRecursive(engine::GameObject& go, bool keepCenter);

    // Every descendant of tf, not tf itself, as a stack walk meets them: a node's children come
    // together, in child order, and the node pushed last is expanded next. None without any.
    static std::optional<std::vector<engine::Transform*>> GetChildren(engine::Transform& tf);

    // The component T of each descendant (GetChildren order) that has one; none when there are no
    // descendants or none of them has a T.
    template <typename T>
    static std::optional<std::vector<T*>> GetComponentsInChildren(engine::GameObject& go) {
        auto children = GetChildren(go.transform());
        if (!children) return std::nullopt;
        std::vector<T*> out;
        for (engine::Transform* child : *children)
            if (T* t = child->gameObject().GetComponent<T>()) out.push_back(t);
        if (out.empty()) return std::nullopt;
        return out;
    }

    // Destroys every component T on go itself (at the frame's end, as every destroy).
    template <typename T>
    static void RemoveComponents(engine::GameObject& go) {
        for (T* t : go.GetComponents<T>()) engine::GameObject::Destroy(t);
    }
};

}  // namespace WRExtention
