/*
 * Converts a quest candidate to and from a JSON object with four members; reading is strict, so
 * one missing or mistyped member rejects the whole candidate.
 */
#include "metagame/QuestInfo.h"

engine::json::Json QuestInfo::ToJson() const {
    engine::json::Json j;
    j["type"] = type;
    j["index"] = index;
    j["order"] = order;
    j["isOn"] = isOn;
    return j;
}

std::optional<QuestInfo> QuestInfo::FromJson(const engine::json::Json& object) {
    if (!object.is_object()) return std::nullopt;
    auto integer = [&](const char* name) -> std::optional<int> {
        auto it = object.find(name);
        if (it == object.end() || !it->is_number_integer()) return std::nullopt;
        const auto v = it->get<int64_t>();
        // Bounds the 64-bit value so that the cast below fits an int; whether type or tier is in
        // its own range is not checked here.
        if (v < -1000000 || v > 1000000) return std::nullopt;
        return static_cast<int>(v);
    };
    auto on = object.find("isOn");
    auto type = integer("type"), index = integer("index"), order = integer("order");
    if (!type || !index || !order || on == object.end() || !on->is_boolean()) return std::nullopt;
    return QuestInfo{*type, *index, *order, on->get<bool>()};
}
