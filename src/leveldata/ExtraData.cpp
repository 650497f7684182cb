/*
 * Converts the short parameter texts of board and preset entries to typed values and back. Each
 * TryParse goes through one shared template that parses the text, insists on an object and lets a
 * small lambda fill in the members; each Parse wraps TryParse and swaps a failure for defaults.
 * The two derived types read and write the common members through ReadFrom and WriteTo, then add
 * their own, so a member name has to match in both directions.
 */
#include "leveldata/ExtraData.h"

#include "engine/core/Log.h"

using engine::json::Json;

namespace {

// "p" is JSON text kept as a string; an editor that nested it as an object is read leniently.
void ReadInfo(const engine::json::Reader& in, std::optional<std::string>& info) {
    const Json* p = in.Find("p");
    // An absent or null member leaves info empty, which is not an error.
    if (p == nullptr || p->is_null()) return;
    if (p->is_string())
        info = p->get<std::string>();
    else if (p->is_structured())
        info = p->dump();
    else
        throw engine::json::Error("member 'p': not JSON text");
}

// Fill works on a fresh T, so if it throws halfway the partly filled value is discarded and the
// caller gets none.
template <class T, class Fill>
std::optional<T> TryParseWith(std::string_view text, Fill fill) {
    auto parsed = engine::json::Parse(text);
    // Valid JSON that is not an object, such as [1], is refused here before a Reader is built on
    // it.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    try {
        engine::json::Reader in(*parsed);
        T value;
        fill(in, value);
        return value;
    } catch (const engine::json::Error&) {
        return std::nullopt;
    }
}

template <class T>
T ParseOrDefault(std::string_view text, const char* type) {
    // T::TryParse picks the version declared in T itself, so a derived type is read with its extra
    // members too.
    if (auto value = T::TryParse(text)) return *value;
    engine::Log::Error(std::string(type) + " : malformed parameter text - " + std::string(text));
    return T();
}

}  // namespace

void ExtraData::ReadFrom(engine::json::Reader& in) {
    in.Field("s", strength).Field("c", color);
    ReadInfo(in, info);
}

void ExtraData::WriteTo(engine::json::Writer& out) const {
    out.Field("s", strength).Field("c", color);
    // Written as a string even if it was read from a nested object: {"p":{"a":1}} comes back with
    // p holding the text {"a":1}. When info is empty the member is left out.
    if (info) out.Field("p", *info);
}

std::optional<ExtraData> ExtraData::TryParse(std::string_view text) {
    return TryParseWith<ExtraData>(text, [](engine::json::Reader& in, ExtraData& v) { v.ReadFrom(in); });
}

ExtraData ExtraData::Parse(std::string_view text) {
    return ParseOrDefault<ExtraData>(text, "ExtraData");
}

std::string ExtraData::ToText() const {
    engine::json::Writer out;
    WriteTo(out);
    return out.Text();
}

std::optional<ExtraDataWithFallbackTime> ExtraDataWithFallbackTime::TryParse(std::string_view text) {
    return TryParseWith<ExtraDataWithFallbackTime>(
        text, [](engine::json::Reader& in, ExtraDataWithFallbackTime& v) {
            v.ReadFrom(in);
            in.Field("f", v.fallbackTime);
        });
}

ExtraDataWithFallbackTime ExtraDataWithFallbackTime::Parse(std::string_view text) {
    return ParseOrDefault<ExtraDataWithFallbackTime>(text, "ExtraDataWithFallbackTime");
}

// ToText is not virtual. Called through an ExtraData reference, the base version runs and "f" is
// lost, so call it on the full type.
std::string ExtraDataWithFallbackTime::ToText() const {
    engine::json::Writer out;
    WriteTo(out);
    out.Field("f", fallbackTime);
    return out.Text();
}

std::optional<ExtraDataWithPortal> ExtraDataWithPortal::TryParse(std::string_view text) {
    return TryParseWith<ExtraDataWithPortal>(text, [](engine::json::Reader& in, ExtraDataWithPortal& v) {
        v.ReadFrom(in);
        // The portal type is read as a plain int, so a number outside PORTAL_TYPE is kept as it
        // is.
        in.Field("pt", v.portalType).Field("pi", v.portalIndex);
    });
}

ExtraDataWithPortal ExtraDataWithPortal::Parse(std::string_view text) {
    return ParseOrDefault<ExtraDataWithPortal>(text, "ExtraDataWithPortal");
}

std::string ExtraDataWithPortal::ToText() const {
    engine::json::Writer out;
    WriteTo(out);
    out.Field("pt", portalType).Field("pi", portalIndex);
    return out.Text();
}

// This type does not derive from ExtraData, so it reads all its members here. Positions are taken
// as written: an x outside 0..8 passes through, and the caller has to check it before indexing.
std::optional<ExtraPresetData> ExtraPresetData::TryParse(std::string_view text) {
    return TryParseWith<ExtraPresetData>(text, [](engine::json::Reader& in, ExtraPresetData& v) {
        in.Field("i", v.index).Field("c", v.color).Field("x", v.posx).Field("y", v.posy);
    });
}

ExtraPresetData ExtraPresetData::Parse(std::string_view text) {
    return ParseOrDefault<ExtraPresetData>(text, "ExtraPresetData");
}

std::string ExtraPresetData::ToText() const {
    engine::json::Writer out;
    out.Field("i", index).Field("c", color).Field("x", posx).Field("y", posy);
    return out.Text();
}
