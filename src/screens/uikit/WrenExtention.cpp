/*
 * Walks scene subtrees with an explicit stack instead of recursion, either to merge renderer boxes
 * or to list descendants. The two walks differ: the bounds walk leaves out inactive children,
 * while the descendant walk takes them too, so the header's GetComponentsInChildren also finds
 * components on inactive objects.
 */
#include "screens/uikit/WrenExtention.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace WRExtention {

engine::Bounds WrenExtention::GetBoundsRecursive(engine::GameObject& go, bool keepCenter) {
    if (!go.activeInHierarchy()) {
        engine::Log::Error(
            "WrenExtention.GetBoundsRecursive: cannot compute bounds of the deactivated object " + go.name());
        return {};
    }
    const engine::Bounds zero;
    engine::Bounds box;
    std::vector<engine::Transform*> stack{&go.transform()};
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        if (engine::Renderer* renderer = node->gameObject().GetComponent<engine::Renderer>()) {
            const engine::Bounds b = renderer->bounds();
            // The first box seeds the result at its own centre. Growing from the default box
            // instead would pull the world origin into the bounds.
            if (box == zero) box = {b.center, {}};
            box.Encapsulate(b.min());
            box.Encapsulate(b.max());
        }
        for (int i = 0; i < node->childCount(); ++i) {
            engine::Transform* child = node->GetChild(i);
            // activeSelf is enough here: the root passed activeInHierarchy, and a node is pushed
            // only if it is active itself.
            if (child->gameObject().activeSelf()) stack.push_back(child);
        }
    }
    // With go at x 5 and a box centre at x 7, the new centre is 5 * 2 - 7 = 3; the size stays as
    // it was.
    if (keepCenter) box.center = go.transform().position() * 2.f - box.center;
    return box;
}

std::optional<std::vector<engine::Transform*>> WrenExtention::GetChildren(engine::Transform& tf) {
    std::vector<engine::Transform*> out;
    std::vector<engine::Transform*> stack{&tf};
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->childCount(); ++i) {
            engine::Transform* child = node->GetChild(i);
            out.push_back(child);
            stack.push_back(child);
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace WRExtention
