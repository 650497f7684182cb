/*
 * Finds an object's camera by climbing its parents and searching below those that carry a handler.
 */
#include "modules/core/SceneObjectExtension.h"

engine::Component* SceneObjectExtension::GetHandler(engine::GameObject& obj) {
    for (auto& c : obj.components())
        if (c && dynamic_cast<IHandlerBase*>(c.get())) return c.get();
    return nullptr;
}

engine::Camera* SceneObjectExtension::FindCameraForObject(engine::GameObject& obj) {
    for (engine::GameObject* level = &obj; level; level = level->parent()) {
        if (!GetHandler(*level)) continue;
        // When no camera here is enabled, the climb goes on to the next parent.
        for (engine::Camera* camera : level->GetComponentsInChildren<engine::Camera>(false))
            if (camera->enabled()) return camera;
    }
    return nullptr;
}
