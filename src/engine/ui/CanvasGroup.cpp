/*
 * Works out what the canvas groups at and above an object make of its alpha and input. The three
 * queries share one walk up the parents, made afresh on every call, and differ only in how they
 * combine the groups; with no enabled group they yield 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            if (!(c->roles() & ComponentRole::CanvasGroup) || !c->enabled()) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            f(*g);
            // Acted on only after all the object's components are visited, so the group that
            // ignores its parents still counts, and so do others beside it.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
