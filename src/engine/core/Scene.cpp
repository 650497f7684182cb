/*
 * Owns a scene's root objects: Adopt takes one in, Release hands ownership back, or null for an
 * object that is not a root here, and Clear destroys what is left.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() {
    Clear();
}

void Scene::Clear() {
    while (!roots_.empty()) {
        GameObject* first = roots_.front().get();
        GameObject::DestroyImmediate(first);
        // Teardown may change the list, so the front is read afresh on each pass and erased only
        // if it is still the same object.
        if (!roots_.empty() && roots_.front().get() == first) roots_.erase(roots_.begin());
    }
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

}  // namespace engine
