/*
 * Builds a lookup of materials by name and hands out copies from it. Init has to run before
 * GetNewMaterial, which finds nothing in an empty lookup.
 */
#include "specials/MaterialManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

void MaterialManager::Init() {
    // A list filled beforehand wins: the settings are not read at all then, not even to add to it.
    if (materials.empty()) {
        auto settings = engine::Resources::LoadSettings(kSettings);
        auto list = settings.find("materials");
        if (list != settings.end() && list->is_array()) {
            for (const auto& entry : *list) {
                if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                    engine::Log::Error("MaterialManager: a material entry without a name is skipped.");
                    continue;
                }
                materials.push_back(engine::Material::FromJson(entry["name"].get<std::string>(), entry));
            }
        }
    }
    for (const auto& material : materials) {
        if (!material) continue;
        engine::Log::Info(material->name());
        // With two materials of one name, the later one in the list replaces the earlier.
        cacheDictionary[material->name()] = material;
    }
}

engine::MaterialPtr MaterialManager::GetNewMaterial(std::string_view name) const {
    auto it = cacheDictionary.find(name);
    if (it == cacheDictionary.end()) return nullptr;
    // The caller gets a Material object of its own, not the shared pointer held in the cache.
    return std::make_shared<engine::Material>(*it->second);
}
