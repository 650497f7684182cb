#pragma once
// Object templates by name: a factory builds the object tree with its components and settings.
// Names are matched without regard to case.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class Templates {
  public:
    using Factory = std::function<Ref<GameObject>(Transform* parent)>;

    static void Register(std::string_view name, Factory factory);
    static bool Has(std::string_view name);
    static void Unregister(std::string_view name);
    static void Clear();
    // None (and one error line) for an unknown name or a factory that failed.
    static Ref<GameObject> Instantiate(std::string_view name, Transform* parent = nullptr);
};

}  // namespace engine
