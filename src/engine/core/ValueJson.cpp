/*
 * Walks a Value tree into a JSON tree and back, each way by recursion through arrays and maps.
 * Kinds can be lost on the way out: the float 1.0 is written as 1 and returns as an int32, and an
 * enumeration or object returns as a bare number. ValueJsonText runs the outward walk and dumps
 * the result as text.
 */
#include "engine/core/ValueJson.h"

#include <cmath>
#include <limits>

namespace engine {

json::Json ValueToJson(const Value& value) {
    // A dead object must leave here: its text would be empty, and parsing empty text throws.
    if (value.IsNone()) return nullptr;
    switch (value.Type()) {
        case Value::Kind::None:
            return nullptr;
        case Value::Kind::Bool:
            return *value.AsBool();
        case Value::Kind::Int:
            return *value.AsInt();
        case Value::Kind::Int64:
            return *value.AsInt64();
        case Value::Kind::Float:
        case Value::Kind::Double: {
            double d = *value.AsDouble();
            if (!std::isfinite(d)) return nullptr;  // JSON has no NaN or infinity
            // A float written as its shortest text, so 0.1f reads 0.1 and not its double expansion.
            if (value.Type() == Value::Kind::Float) return json::Json::parse(FormatFloat(*value.AsFloat()));
            return d;
        }
        case Value::Kind::String:
            return *value.AsString();
        case Value::Kind::Array: {
            json::Json out = json::Json::array();
            // Kept in a local because the optional is a temporary, which before C++23 would be
            // gone before a range-for over its contents made its first pass.
            const Value::Array items = *value.AsArray();
            for (const Value& v : items) out.push_back(ValueToJson(v));
            return out;
        }
        case Value::Kind::Map: {
            json::Json out = json::Json::object();
            const Value::Map members = *value.AsMap();
            for (const auto& [key, v] : members) out[key] = ValueToJson(v);
            return out;
        }
        case Value::Kind::Object:
        case Value::Kind::Enum:
            // Parsing the decimal text keeps the full uint64 range of an object id.
            return json::Json::parse(value.ToText());
    }
    return nullptr;
}

Value JsonToValue(const json::Json& j) {
    if (j.is_null()) return Value();
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) {
        // Asked apart because get<int64_t> would turn a number above the int64 range negative.
        // Such a number becomes a double and may lose low digits: 18446744073709551615 reads as
        // 18446744073709551616.
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Value(static_cast<int32_t>(u));
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Value(static_cast<int64_t>(u));
            return Value(static_cast<double>(u));
        }
        int64_t i = j.get<int64_t>();
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
            return Value(static_cast<int32_t>(i));
        return Value(i);
    }
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_array()) {
        Value::Array out;
        for (const auto& e : j) out.push_back(JsonToValue(e));
        return Value(std::move(out));
    }
    Value::Map out;
    for (const auto& [key, e] : j.items()) out.Set(key, JsonToValue(e));
    return Value(std::move(out));
}

std::string ValueJsonText(const Value& value) {
    // Invalid UTF-8 in a string is written as U+FFFD, where the default handler would throw.
    return ValueToJson(value).dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

}  // namespace engine
