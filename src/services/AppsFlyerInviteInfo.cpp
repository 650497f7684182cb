/*
 * Fills the invite record from a packaged JSON text, copying each member only when it is a text.
 * Failed reads and malformed JSON end the load quietly.
 */
#include "services/AppsFlyerInviteInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

bool AppsFlyerInviteInfo::HaveMetaFile() {
    // Tells only that the text can be read; LoadFromFile may still reject its content.
    return engine::Resources::Exists(kResource) && engine::Resources::ReadText(kResource).has_value();
}

void AppsFlyerInviteInfo::LoadFromFile() {
    if (!engine::Resources::Exists(kResource)) return;
    auto text = engine::Resources::ReadText(kResource);
    if (!text) return;
    const auto data = nlohmann::json::parse(*text, nullptr, false);
    if (!data.is_object()) return;
    auto read = [&data](const char* key, std::string& field) {
        auto it = data.find(key);
        if (it != data.end() && it->is_string()) field = it->get<std::string>();
    };
    read("key", key);
    read("name", name);
    read("title", title);
    read("amount", amount);
    read("content", content);
    read("linkid", linkid);
}
