/*
 * Changes single coordinates by reading the whole local vector, altering a copy and handing it
 * back to the transform. The one-axis forms share Set and Add, which receive the axis as a pointer
 * to member, while the XY forms build the new vector directly and carry z over.
 */
#pragma once
// Shortcuts on a transform's local position and scale; the other coordinates stay as they are.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Larkspire {

class TransformExt {
  public:
    static void SetLocalPositionX(engine::Transform& tr, float x) { Set(tr, &engine::Vector3::x, x); }
    static void SetLocalPositionY(engine::Transform& tr, float y) { Set(tr, &engine::Vector3::y, y); }
    static void SetLocalPositionZ(engine::Transform& tr, float z) { Set(tr, &engine::Vector3::z, z); }
    static void SetLocalPositionXY(engine::Transform& tr, float x, float y) {
        auto p = tr.localPosition();
        tr.SetLocalPosition({x, y, p.z});
    }
    static void AddLocalPositionX(engine::Transform& tr, float x) { Add(tr, &engine::Vector3::x, x); }
    static void AddLocalPositionY(engine::Transform& tr, float y) { Add(tr, &engine::Vector3::y, y); }
    static void AddLocalPositionZ(engine::Transform& tr, float z) { Add(tr, &engine::Vector3::z, z); }
    static void SetLocalScaleXY(engine::Transform& tr, float x, float y) {
        auto s = tr.localScale();
        tr.SetLocalScale({x, y, s.z});
    }
    // The component T on the descendant at path (a child name or "a/b/c"); none when missing.
    template <typename T>
    static T* GetChildComponentNamed(engine::Transform& parent, std::string_view path) {
        engine::Transform* child = parent.Find(path);
        return child ? child->gameObject().GetComponent<T>() : nullptr;
    }

  private:
    // With axis &Vector3::y and v = 5, a position of (1, 2, 3) becomes (1, 5, 3). p is a copy, so
    // nothing changes on the transform until SetLocalPosition is called.
    static void Set(engine::Transform& tr, float engine::Vector3::*axis, float v) {
        auto p = tr.localPosition();
        p.*axis = v;
        tr.SetLocalPosition(p);
    }
    // Relative counterpart of Set: (1, 2, 3) with &Vector3::y and v = 5 becomes (1, 7, 3).
    static void Add(engine::Transform& tr, float engine::Vector3::*axis, float v) {
        auto p = tr.localPosition();
        p.*axis += v;
        tr.SetLocalPosition(p);
    }
};

}  // namespace Larkspire
