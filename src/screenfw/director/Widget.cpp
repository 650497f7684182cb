/*
 * Instantiates widget templates by type name for Widget::Create, remembering the paths already
 * found.
 */
#include "screenfw/director/Widget.h"

#include <string_view>

namespace OrvModule::SceneDirector {

engine::GameObject* Widget::Instantiate(const std::string& typeName) {
    std::string name = typeName;
    // Cuts the first "Handler" wherever it stands: "ScoreHandler" gives "widgets/Score".
    if (auto at = name.find("Handler"); at != std::string::npos) name.erase(at, std::string_view("Handler").size());
    auto cached = resourceCache.find(name);
    if (cached == resourceCache.end()) {
        std::string path = "widgets/" + name;
        // Only templates that exist are cached, so a missing one is looked for again on the next
        // call.
        if (!engine::Templates::Has(path)) {
            engine::Log::Error("Widget template not found: " + path);
            return nullptr;
        }
        cached = resourceCache.emplace(name, path).first;
    }
    engine::Ref<engine::GameObject> made = engine::Templates::Instantiate(cached->second);
    engine::GameObject* object = made.get_if();
    if (object) {
        // Clears whatever placement the template carried.
        object->transform().SetPosition({0, 0, 0});
        object->transform().SetLocalEulerAngles({0, 0, 0});
    }
    return object;
}

}  // namespace OrvModule::SceneDirector
