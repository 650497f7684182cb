/*
 * Computes where an object stands from its own local position, z rotation and scale and those of
 * its ancestors. World queries walk up the parents afresh, as nothing is cached, so a changed
 * ancestor shows in the next call. The world setters take the parent's share out and store local
 * values. Hierarchy calls read and reorder the children lists of the owning GameObjects.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// The result applies k first, then this. With this scaled by 2 and moved by x 10, and k moved by x
// 3, tx = 2 * 3 + 10 = 16.
Placement Placement::Then(const Placement& k) const {
    Placement r;
    r.a = a * k.a + c * k.b;
    r.b = b * k.a + d * k.b;
    r.c = a * k.c + c * k.d;
    r.d = b * k.c + d * k.d;
    r.tx = a * k.tx + c * k.ty + tx;
    r.ty = b * k.tx + d * k.ty + ty;
    r.zs = zs * k.zs;
    r.tz = zs * k.tz + tz;
    return r;
}

Vector3 Placement::ApplyInverse(Vector3 p) const {
    float det = a * d - b * c;
    float px = p.x - tx, py = p.y - ty;
    // A placement flattened to no area, such as one with x scale 0, has no inverse: x and y answer
    // 0 instead of dividing by zero.
    if (std::fabs(det) < 1e-12f) return {0, 0, zs != 0 ? (p.z - tz) / zs : 0};
    return {(d * px - c * py) / det, (-b * px + a * py) / det, zs != 0 ? (p.z - tz) / zs : 0};
}

Placement Transform::LocalPlacement() const {
    float rad = localEuler_.z * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Placement p;
    // Scale comes before rotation: at 90 degrees with x scale 2, the point (1, 0) turns to (0, 2).
    p.a = cs * localScale_.x;
    p.b = sn * localScale_.x;
    p.c = -sn * localScale_.y;
    p.d = cs * localScale_.y;
    p.tx = localPosition_.x;
    p.ty = localPosition_.y;
    p.zs = localScale_.z;
    p.tz = localPosition_.z;
    return p;
}

Placement Transform::WorldPlacement() const {
    Placement local = LocalPlacement();
    if (Transform* p = parent()) return p->WorldPlacement().Then(local);
    return local;
}

Vector3 Transform::position() const {
    if (Transform* p = parent()) return p->WorldPlacement().Apply(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* p = parent())
        localPosition_ = p->WorldPlacement().ApplyInverse(world);
    else
        localPosition_ = world;
}

// Adds up the z angles without wrapping, so 270 under a parent at 180 gives 450.
float Transform::eulerZ() const {
    float z = localEuler_.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->localEuler_.z;
    return z;
}

void Transform::SetEulerZ(float degrees) {
    Transform* p = parent();
    localEuler_.z = degrees - (p ? p->eulerZ() : 0.f);
}

// Multiplies axis by axis and leaves rotation out, so below a turned, unevenly scaled parent it is
// only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

void Transform::LookAlong(Vector3 direction) {
    // A zero direction has no angle, so the rotation stays.
    if (direction.x == 0 && direction.y == 0) return;
    SetEulerZ(std::atan2(direction.y, direction.x) / kDegToRad);
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, keepWorld);
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = owner_->children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

// Takes the first child that matches each part and does not go back: with two children "a", "a/b"
// looks only under the first. An empty path finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& ch : at->owner_->children())
            if (ch->name() == part) {
                next = &ch->transform();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::FindDeep(std::string_view name, bool activeOnly) const {
    for (auto& ch : owner_->children()) {
        // Passes over an inactive child together with everything below it.
        if (activeOnly && !ch->activeInHierarchy()) continue;
        if (ch->name() == name) return &ch->transform();
        if (Transform* t = ch->transform().FindDeep(name, activeOnly)) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return t;
}

int Transform::GetSiblingIndex() const {
    GameObject* p = owner_->parent();
    if (!p) return 0;
    auto& ch = p->children();
    for (size_t i = 0; i < ch.size(); ++i)
        if (ch[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* p = owner_->parent();
    if (!p) return;
    auto& ch = p->children_;
    int from = GetSiblingIndex();
    // The index counts after removal: in [A, B, C], moving A to 2 leaves [B, C], then gives [B, C,
    // A]. The clamp to size - 1 keeps the insert within the shortened list.
    index = std::max(0, std::min(index, static_cast<int>(ch.size()) - 1));
    auto owned = std::move(ch[from]);
    ch.erase(ch.begin() + from);
    ch.insert(ch.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    if (GameObject* p = owner_->parent()) SetSiblingIndex(static_cast<int>(p->children().size()) - 1);
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

std::string Transform::Path() const {
    std::string path = owner_->name();
    for (Transform* p = parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

}  // namespace engine
