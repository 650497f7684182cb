/*
 * Keeps a list of living cameras, picks and orders them for drawing, and converts points between
 * screen, viewport and world. All() filters the list and sorts it by hierarchy position; main()
 * and DrawOrder() build on its result and drop disabled cameras. Conversions go through viewport
 * space, centred on viewCenter() and scaled by the world size of the view.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {

std::vector<Camera*>& Living() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Returns the list's size when the object is not in it.
template <typename List>
size_t IndexIn(const List& list, const GameObject* object) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return i;
    return list.size();
}

// Where an object stands in the engine's hierarchy walk: its scene, then the sibling index of
// each ancestor from the root down. Empty when it is in none of the engine's scenes.
std::vector<size_t> HierarchyPath(const Engine& engine, const GameObject& object) {
    // Collected from the object upwards, then reversed. The third child of the second root in the
    // first scene pushes 2, 1, 0 and ends as {0, 1, 2}. Compared element by element, a parent's
    // {0, 1} sorts before its child's {0, 1, 2}, and that before {0, 2}.
    std::vector<size_t> path;
    const GameObject* at = &object;
    for (; at->parent(); at = at->parent()) path.push_back(IndexIn(at->parent()->children(), at));
    const Scene* scene = at->scene();
    if (!scene) return {};
    path.push_back(IndexIn(scene->roots(), at));
    const size_t sceneIndex = [&] {
        const auto& scenes = engine.Scenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].get() == scene) return i;
        return scenes.size();
    }();
    if (sceneIndex == engine.Scenes().size()) return {};
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

Camera::Camera() {
    Living().push_back(this);
}

Camera::~Camera() {
    // The list holds raw pointers, so a camera must leave it before its memory goes.
    std::erase(Living(), this);
}

std::vector<Camera*> Camera::All() {
    const Engine& engine = Engine::Get();
    std::vector<std::pair<std::vector<size_t>, Camera*>> found;
    for (Camera* c : Living()) {
        // hasOwner() is tested before gameObject() is used. Disabled cameras pass here; callers
        // that mind filter them out.
        if (c->destroyed() || !c->hasOwner() || !c->gameObject().activeInHierarchy()) continue;
        std::vector<size_t> path = HierarchyPath(engine, c->gameObject());
        if (!path.empty()) found.emplace_back(std::move(path), c);
    }
    // Two cameras on one object keep the order they were added in.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Camera*> cameras;
    cameras.reserve(found.size());
    for (auto& [path, camera] : found) cameras.push_back(camera);
    return cameras;
}

// The first enabled camera with isMain set wins, in hierarchy order; failing that, the first
// enabled one, or null when there is none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : All()) {
        if (!c->enabled()) continue;
        if (c->isMain) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::DrawOrder() {
    std::vector<Camera*> cameras = All();
    std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
    // The sort must be stable, or cameras of equal depth would lose the hierarchy order All() gave
    // them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

bool Camera::Sees(const GameObject& object) const {
    return (cullingMask & object.layerBit()) != 0;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    int h = pixelHeight();
    // A screen without height gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Vector3 Camera::viewCenter() const {
    Vector3 c = transform().position();
    return {c.x + lensShift.x, c.y + lensShift.y, c.z};
}

// Viewport (0.5, 0.5) is the view's centre. With orthographicSize 5 on a 1600 by 800 screen the
// view is 20 by 10 units, so (1, 0.5) lies 10 units right of centre.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 c = viewCenter();
    return {c.x + (v.x - 0.5f) * worldWidth(), c.y + (v.y - 0.5f) * worldHeight(), c.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 c = viewCenter();
    float ww = worldWidth(), wh = worldHeight();
    // Inverse of ViewportToWorldPoint. An axis on which the view has no extent yields 0.5, its
    // middle, instead of dividing by zero.
    return {ww > 0 ? (w.x - c.x) / ww + 0.5f : 0.5f, wh > 0 ? (w.y - c.y) / wh + 0.5f : 0.5f, w.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    float pw = static_cast<float>(pixelWidth()), ph = static_cast<float>(pixelHeight());
    // Pixels become viewport fractions first: x 400 of 1600 is 0.25. z passes through as a
    // distance from the camera.
    return ViewportToWorldPoint({pw > 0 ? s.x / pw : 0.5f, ph > 0 ? s.y / ph : 0.5f, s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 v = WorldToViewportPoint(w);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Ray r;
    // A z of 0 starts the ray in the camera's own plane; its direction stays at the default +z,
    // since an orthographic view has parallel rays.
    r.origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return r;
}

}  // namespace engine
