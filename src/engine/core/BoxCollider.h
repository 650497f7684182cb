#pragma once
// A box that pointer rays hit. Only enabled colliders of active objects take pointer events.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider : public Component {
  public:
    Vector3 size{1, 1, 0};
    Vector3 center{0, 0, 0};

    // Whether a ray along +z through this world x/y crosses the box; distance along the ray to its face.
    bool Raycast(Vector3 origin, float* distance) const;
};

}  // namespace engine
