/*
 * Works out a rect from its anchors, pivot, sizeDelta and its parent's size, and converts points
 * between screen, world and local space. The rect is computed on request, so changed fields show
 * at once in rect(), while the transform moves when ApplyLayout runs. Local coordinates have their
 * origin at the pivot.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform::RectTransform() {
    if (Engine::Exists()) Engine::Get().System<UiSystem>();
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// The opposite corner is read first because both fields it depends on change here. With corners at
// 0 and 100 and a pivot of 0.5, moving the minimum to 20 gives size 80 and position 60, so the
// maximum stays at 100.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// The inverse of the size sum in rect(): for a size of 100 under a parent of 300 with anchors 0
// and 1, sizeDelta becomes -200.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parent;
    if (RectTransform* p = parentRect()) parent = p->size();
    if (axis == 0)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

// Looks at the direct parent alone, so a plain object in between cuts the rect off from those
// above.
RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetRole<RectTransform>(ComponentRole::RectTransform) : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parent;
    if (RectTransform* p = parentRect()) parent = p->size();
    float w = parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector3 RectTransform::LayoutPosition() const {
    Vector3 local = transform().localPosition();
    RectTransform* p = parentRect();
    if (!p) return local;
    Rect pr = p->rect();
    // The pivot picks the reference point between the anchors: anchors 0 and 1 with pivot 0.5 give
    // the parent's middle.
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {pr.x + pr.width * ax + anchoredPosition.x, pr.y + pr.height * ay + anchoredPosition.y, local.z};
}

void RectTransform::ApplyLayout() {
    // Without a parent rect the transform keeps its own position.
    if (parentRect()) transform().SetLocalPosition(LayoutPosition());
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Placement world = transform().WorldPlacement();
    return {world.Apply({r.x, r.y, 0}), world.Apply({r.x + r.width, r.y, 0}),
            world.Apply({r.x + r.width, r.y + r.height, 0}), world.Apply({r.x, r.y + r.height, 0})};
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const {
    // The point takes this transform's z, so the z passed in has no effect.
    Vector3 local = transform().InverseTransformPoint({world.x, world.y, transform().position().z});
    return {local.x, local.y};
}

bool RectTransform::ContainsWorld(Vector2 world) const {
    Vector2 local = WorldToLocal({world.x, world.y, 0});
    Rect r = rect();
    return r.Contains(local.x, local.y);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2* local) const {
    Camera* camera = Camera::main();
    // On failure the output is left untouched.
    if (!camera) return false;
    Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    *local = WorldToLocal(world);
    return true;
}

}  // namespace engine
