/*
 * Stores material properties in three maps, one per value type, and builds materials from JSON
 * settings. Lookups take a string_view straight to the map, and a missing name answers with a
 * fallback, so a getter never adds an entry. Named finds the settings entry and hands it to
 * FromJson, which fills a new material through the same setters that other callers use.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

bool Material::HasProperty(std::string_view property) const {
    return floats_.find(property) != floats_.end() || colors_.find(property) != colors_.end() ||
           offsets_.find(property) != offsets_.end();
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    // The subscript adds the name or overwrites its value, so a repeated set keeps the last one.
    floats_[std::string(property)] = value;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : fallback;
}

void Material::SetColor(std::string_view property, Color value) {
    colors_[std::string(property)] = value;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = offsets_.find(property);
    return it != offsets_.end() ? it->second : Vector2{};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    offsets_[std::string(property)] = offset;
}

// The result is never null: settings that are not an object give a material with only its name,
// and one bad entry leaves the others in place.
std::shared_ptr<Material> Material::FromJson(std::string name, const nlohmann::ordered_json& json) {
    auto m = std::make_shared<Material>(std::move(name));
    if (!json.is_object()) {
        Log::Error("Material " + m->name() + ": settings are not an object");
        return m;
    }
    auto bad = [&](const std::string& what) {
        Log::Error("Material " + m->name() + ": bad " + what + ", skipped");
    };
    if (auto it = json.find("mainTexture"); it != json.end()) {
        if (it->is_string())
            m->SetMainTexture(it->get<std::string>());
        else
            bad("mainTexture");
    }
    // A group that is absent or not an object is passed over without a log line; only bad entries
    // inside a group are reported.
    if (auto it = json.find("floats"); it != json.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            if (value.is_number())
                m->SetFloat(key, value.get<float>());
            else
                bad("float " + key);
        }
    }
    if (auto it = json.find("colors"); it != json.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            // A value that is not a string becomes nullopt here, so it takes the same path as text
            // that FromHex rejects.
            std::optional<Color> c =
                value.is_string() ? Color::FromHex(value.get<std::string>()) : std::nullopt;
            if (c)
                m->SetColor(key, *c);
            else
                bad("colour " + key);
        }
    }
    if (auto it = json.find("offsets"); it != json.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            // Exactly two numbers are needed: [0.5, 0] is stored, while [0.5] is logged and
            // skipped.
            if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
                m->SetTextureOffset(key, {value[0].get<float>(), value[1].get<float>()});
            else
                bad("offset " + key);
        }
    }
    return m;
}

// Each call builds a separate material, so changing one result does not alter another of the same
// name.
std::shared_ptr<Material> Material::Named(std::string_view name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    if (Resources::Exists("settings/Materials.json")) {
        auto settings = Resources::LoadSettings("Materials");
        if (auto it = settings.find(name); it != settings.end()) return FromJson(std::string(name), *it);
    }
    {
        std::lock_guard lock(mutex);
        // emplace reports true only when the name is new to the set, which limits the warning to
        // once per name; the lock guards the set, which all callers share.
        if (reported.emplace(name).second)
            Log::Warning("Material not found in settings/Materials.json: " + std::string(name) +
                         " (using a default material)");
    }
    return std::make_shared<Material>(std::string(name));
}

}  // namespace engine
