#pragma once
// Orthographic camera looking along +z: objects with a smaller z are nearer and drawn later.
// Screen points are pixels with the origin at the bottom left; viewport points run 0..1.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
};

class Camera : public Component {
  public:
    // The enabled camera marked main (the first one made, unless another is marked); none without one.
    static Camera* main();

    float orthographicSize = 5.f;  // half the view height in world units
    int depth = 0;
    Color backgroundColor{0.1f, 0.12f, 0.2f, 1.f};
    bool isMain = true;
    // Where the view's centre sits from the transform, world units (a toolkit camera with its
    // origin at the bottom left shifts it by half the view).
    Vector2 lensShift{0, 0};
    // Bit 0 is every object (objects have no layers yet): a mask without it draws nothing.
    uint32_t cullingMask = ~0u;
    float nearClipPlane = 0.3f;

    // The view's centre in the world.
    Vector3 viewCenter() const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float worldHeight() const { return orthographicSize * 2.f; }
    float worldWidth() const { return worldHeight() * aspect(); }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: distance in front of the camera
    Vector3 WorldToScreenPoint(Vector3 world) const;   // z: distance in front of the camera
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;
};

}  // namespace engine
