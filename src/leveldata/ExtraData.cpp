#include "leveldata/ExtraData.h"

#include "engine/core/Log.h"

namespace {

// "p" is JSON text kept as a string; an editor that nested it as an object is read leniently.
void ReadInfo(const Data::Json& object, std::optional<std::string>& info) {
    auto it = object.find("p");
    if (it == object.end() || it->is_null()) return;
    if (it->is_string())
        info = it->get<std::string>();
    else if (it->is_object() || it->is_array())
        info = it->dump();
    else
        throw Data::RecordJsonError("member \"p\" is not JSON text");
}

template <class T, class Fill>
std::optional<T> TryParseWith(std::string_view text, Fill fill) {
    try {
        Data::Json object = Data::json::ParseObject(text);
        T value;
        fill(object, value);
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <class T>
T ParseOrDefault(std::string_view text, const char* type) {
    if (auto value = T::TryParse(text)) return *value;
    engine::Log::Error(std::string(type) + " : malformed parameter text - " + std::string(text));
    return T();
}

}  // namespace

void ExtraData::ReadFrom(const Data::Json& object) {
    Data::json::Read(object, "s", strength);
    Data::json::Read(object, "c", color);
    ReadInfo(object, info);
}

void ExtraData::WriteTo(Data::Json& object) const {
    object["s"] = strength;
    object["c"] = color;
    if (info) object["p"] = *info;
}

std::optional<ExtraData> ExtraData::TryParse(std::string_view text) {
    return TryParseWith<ExtraData>(text, [](const Data::Json& o, ExtraData& v) { v.ReadFrom(o); });
}

ExtraData ExtraData::Parse(std::string_view text) {
    return ParseOrDefault<ExtraData>(text, "ExtraData");
}

std::string ExtraData::ToText() const {
    Data::Json object = Data::Json::object();
    WriteTo(object);
    return object.dump();
}

std::optional<ExtraDataWithFallbackTime> ExtraDataWithFallbackTime::TryParse(std::string_view text) {
    return TryParseWith<ExtraDataWithFallbackTime>(text,
                                                   [](const Data::Json& o, ExtraDataWithFallbackTime& v) {
                                                       v.ReadFrom(o);
                                                       Data::json::Read(o, "f", v.fallbackTime);
                                                   });
}

ExtraDataWithFallbackTime ExtraDataWithFallbackTime::Parse(std::string_view text) {
    return ParseOrDefault<ExtraDataWithFallbackTime>(text, "ExtraDataWithFallbackTime");
}

std::string ExtraDataWithFallbackTime::ToText() const {
    Data::Json object = Data::Json::object();
    WriteTo(object);
    object["f"] = fallbackTime;
    return object.dump();
}

std::optional<ExtraDataWithPortal> ExtraDataWithPortal::TryParse(std::string_view text) {
    return TryParseWith<ExtraDataWithPortal>(text, [](const Data::Json& o, ExtraDataWithPortal& v) {
        v.ReadFrom(o);
        Data::json::Read(o, "pt", v.portalType);
        Data::json::Read(o, "pi", v.portalIndex);
    });
}

ExtraDataWithPortal ExtraDataWithPortal::Parse(std::string_view text) {
    return ParseOrDefault<ExtraDataWithPortal>(text, "ExtraDataWithPortal");
}

std::string ExtraDataWithPortal::ToText() const {
    Data::Json object = Data::Json::object();
    WriteTo(object);
    object["pt"] = portalType;
    object["pi"] = portalIndex;
    return object.dump();
}

std::optional<ExtraPresetData> ExtraPresetData::TryParse(std::string_view text) {
    return TryParseWith<ExtraPresetData>(text, [](const Data::Json& o, ExtraPresetData& v) {
        Data::json::Read(o, "i", v.index);
        Data::json::Read(o, "c", v.color);
        Data::json::Read(o, "x", v.posx);
        Data::json::Read(o, "y", v.posy);
    });
}

ExtraPresetData ExtraPresetData::Parse(std::string_view text) {
    return ParseOrDefault<ExtraPresetData>(text, "ExtraPresetData");
}

std::string ExtraPresetData::ToText() const {
    Data::Json object = Data::Json::object();
    object["i"] = index;
    object["c"] = color;
    object["x"] = posx;
    object["y"] = posy;
    return object.dump();
}
