#pragma once
// Ray queries against the enabled box colliders of active objects. Rays run along +z, the way
// every camera looks; a hit's distance is from the ray's origin to the box's near face.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vector3 point;  // where the ray meets the near face
};

class Physics {
  public:
    // Every hit, nearest first; equal distances keep hierarchy order reversed, so the one drawn on
    // top comes first, as the pointer's own hit test decides.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray);
    // Along the camera's ray through a screen point, only objects on a layer the camera sees.
    static std::vector<RaycastHit> RaycastAll(const Camera& camera, Vector2 screen);
    // The nearest hit; false when the ray meets nothing.
    static bool Raycast(const Ray& ray, RaycastHit* hit);
};

}  // namespace engine
