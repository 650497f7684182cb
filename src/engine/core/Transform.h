#pragma once
// Placement of a scene object: local position, z rotation and scale relative to its parent.
// World values are computed on demand; the hierarchy itself lives in GameObject.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine placement with depth: x/y rotate and scale, z only offsets and scales.
struct Placement {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float tx = 0, ty = 0;
    float zs = 1, tz = 0;
    Placement Then(const Placement& child) const;  // this * child
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zs * p.z + tz}; }
    Vector3 ApplyInverse(Vector3 p) const;
    Vector3 ApplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, zs * v.z}; }
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localEulerAngles() const { return localEuler_; }  // degrees; z is the one that turns sprites
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float eulerZ() const;  // world z rotation in degrees
    void SetEulerZ(float degrees);
    Vector3 lossyScale() const;
    // Turns the x axis onto a direction in the parent's plane.
    void LookAlong(Vector3 direction);

    Vector3 TransformPoint(Vector3 local) const { return WorldPlacement().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldPlacement().ApplyInverse(world); }
    Vector3 TransformVector(Vector3 v) const { return WorldPlacement().ApplyVector(v); }
    Placement LocalPlacement() const;
    Placement WorldPlacement() const;

    // Hierarchy (forwarded to the owning object).
    Transform* parent() const;
    // keepWorld: the world placement stays as it was; else the local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path "a/b/c" below this one.
    Transform* Find(std::string_view nameOrPath) const;
    // Depth first through all descendants.
    Transform* FindDeep(std::string_view name, bool activeOnly = false) const;
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    std::string Path() const;  // "root/child/grandchild"

  private:
    GameObject* owner_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
