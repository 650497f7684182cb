/*
 * Answers ray queries by collecting the enabled box colliders the ray meets and sorting them by
 * distance; the camera form turns a screen point into a ray, reuses that list and removes what the
 * camera does not see.
 */
#include "engine/input/Physics.h"

#include <algorithm>

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray) {
    std::vector<RaycastHit> hits;
    for (BoxCollider* c : Engine::Get().FindObjectsOfType<BoxCollider>()) {
        if (!c->enabled()) continue;
        float d = 0;
        if (!c->Raycast(ray.origin, &d)) continue;
        hits.push_back({c, d, {ray.origin.x, ray.origin.y, ray.origin.z + d}});
    }
    // Colliders A, B, C at distances 5, 5, 3 reverse to C, B, A, and the stable sort then keeps B
    // ahead of A.
    std::reverse(hits.begin(), hits.end());  // later in hierarchy first among equals
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Camera& camera, Vector2 screen) {
    std::vector<RaycastHit> hits = RaycastAll(camera.ScreenPointToRay(screen));
    std::erase_if(hits, [&camera](const RaycastHit& h) { return !camera.Sees(h.collider->gameObject()); });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit) {
    auto hits = RaycastAll(ray);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

}  // namespace engine
