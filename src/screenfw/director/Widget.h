#pragma once
// Makes a widget from its registered template "widgets/<Name>", where Name is the component's type
// name without "Handler"; answers its component, or none with an error.
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/TypeName.h"

namespace OrvModule::SceneDirector {

class Widget {
  public:
    // Template names found so far (templates are made by factories; the cache keeps the lookup).
    static inline std::map<std::string, std::string> resourceCache;

    template <typename T>
    static T* Create() {
        engine::GameObject* made = Instantiate(engine::ShortTypeName<T>());
        T* component = made ? made->GetComponent<T>() : nullptr;
        if (!component) {
            engine::Log::Error("Widget.Create Fail : " + engine::FullTypeName<T>());
            if (made) engine::GameObject::Destroy(made);
        }
        return component;
    }

  private:
    static engine::GameObject* Instantiate(const std::string& typeName);
};

}  // namespace OrvModule::SceneDirector
