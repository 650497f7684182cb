/*
 * Tests a ray along +z against a box by checking x and y in the box's own space and measuring the
 * distance in world space.
 */
#include "engine/core/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool BoxCollider::Raycast(Vector3 origin, float* distance) const {
    Placement world = transform().WorldPlacement();
    Vector3 local = world.ApplyInverse(origin);
    // Half extents around the center, edges included: size 2 at center 1 covers 0 to 2. A negative
    // size counts as its absolute value.
    if (std::fabs(local.x - center.x) > std::fabs(size.x) * 0.5f) return false;
    if (std::fabs(local.y - center.y) > std::fabs(size.y) * 0.5f) return false;
    float faceZ = world.Apply({center.x, center.y, center.z - std::fabs(size.z) * 0.5f}).z;
    float d = faceZ - origin.z;
    // An origin beyond the face, even inside the box, is also a miss; distance is left untouched
    // on any miss.
    if (d < 0) return false;  // behind the camera
    if (distance) *distance = d;
    return true;
}

}  // namespace engine
