#pragma once
// Lookups on scene objects: a screen's handler, and the camera that shows an object.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/render/Camera.h"
#include "modules/core/IHandlerBase.h"

class SceneObjectExtension {
  public:
    // The first component, in component order, that implements IHandlerBase.
    static engine::Component* GetHandler(engine::GameObject& obj);
    // From the object up to its root: at each level that has a handler, the first active camera on
    // that object or an active descendant. None when no level has one.
    static engine::Camera* FindCameraForObject(engine::GameObject& obj);
};

namespace OrvModule::Core {

class SceneObjectExt {
  public:
    // A new object named after T's full type name, kept across scene loads, carrying a new T.
    template <typename T>
    static T* CreateTemporarySceneObjectWithComponent() {
        auto object = engine::GameObject::Create(engine::FullTypeName<T>());
        engine::Engine::Get().DontDestroyOnLoad(object.get());
        return object->template AddComponent<T>();
    }
};

}  // namespace OrvModule::Core
