#pragma once
// Alpha and input switches for a whole UI subtree. Alphas multiply down the tree, and
// interactable and blocksRaycasts are off when any group above says so, up to and including
// a group that ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    uint32_t roles() const override { return ComponentRole::CanvasGroup; }

    // What the enabled groups at and above an object make of it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
