/*
 * Reads, prints and compares what a Value holds. Type is the variant's index cast to Kind, so the
 * std::get calls inside the switches hold only while the enum and the variant list their kinds in
 * the same order. Printing and comparing ask IsNone first because it runs an object's life probe:
 * a dead object must act as none there although its kind is still Object.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// std::to_chars picks the fewest digits for the type it is given, so each width keeps its own:
// 0.1f prints 0.1, but widened to double first it would print 0.10000000149011612.
template <typename F>
std::string FormatFloating(F value) {
    // to_chars has its own spelling for these, such as nan and inf, so they are named before it
    // runs.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so the
    // error code needs no check. to_chars adds no closing zero, hence the pointer pair below.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatFloat(float value) {
    return FormatFloating(value);
}
std::string FormatFloat(double value) {
    return FormatFloating(value);
}

bool Value::IsNone() const {
    if (std::holds_alternative<std::monostate>(data_)) return true;
    // An object with no probe counts as dead too, so one made from an id alone reads as none.
    if (const Object* o = std::get_if<Object>(&data_)) return !o->IsAlive();
    return false;
}

std::optional<bool> Value::AsBool() const {
    if (const bool* b = std::get_if<bool>(&data_)) return *b;
    return std::nullopt;
}

std::optional<int32_t> Value::AsInt() const {
    if (const int32_t* i = std::get_if<int32_t>(&data_)) return *i;
    if (const int64_t* i = std::get_if<int64_t>(&data_)) {
        // Checked while still 64 bits wide: 2147483647 passes, 2147483648 reads as none instead of
        // wrapping.
        if (*i >= std::numeric_limits<int32_t>::min() && *i <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(*i);
    }
    return std::nullopt;
}

std::optional<int64_t> Value::AsInt64() const {
    if (const int32_t* i = std::get_if<int32_t>(&data_)) return *i;
    if (const int64_t* i = std::get_if<int64_t>(&data_)) return *i;
    return std::nullopt;
}

std::optional<float> Value::AsFloat() const {
    if (const float* f = std::get_if<float>(&data_)) return *f;
    return std::nullopt;
}

std::optional<double> Value::AsDouble() const {
    if (const double* d = std::get_if<double>(&data_)) return *d;
    if (const float* f = std::get_if<float>(&data_)) return *f;
    return std::nullopt;
}

std::optional<std::string> Value::AsString() const {
    if (const std::string* s = std::get_if<std::string>(&data_)) return *s;
    return std::nullopt;
}

std::optional<Value::Array> Value::AsArray() const {
    if (const Array* a = std::get_if<Array>(&data_)) return *a;
    return std::nullopt;
}

std::optional<Value::Map> Value::AsMap() const {
    if (const Map* m = std::get_if<Map>(&data_)) return *m;
    return std::nullopt;
}

std::optional<Value::Object> Value::AsObject() const {
    const Object* o = std::get_if<Object>(&data_);
    // The copy handed out carries the probe, so a caller that keeps it can ask again later.
    if (!o || !o->IsAlive()) return std::nullopt;
    return *o;
}

std::optional<Value::Enum> Value::AsBoxedEnum() const {
    if (const Enum* e = std::get_if<Enum>(&data_)) return *e;
    return std::nullopt;
}

std::string Value::ToText() const {
    if (IsNone()) return "";
    switch (Type()) {
        case Kind::None:
            return "";
        case Kind::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Kind::Int:
            return std::to_string(std::get<int32_t>(data_));
        case Kind::Int64:
            return std::to_string(std::get<int64_t>(data_));
        case Kind::Float:
            return FormatFloat(std::get<float>(data_));
        case Kind::Double:
            return FormatFloat(std::get<double>(data_));
        case Kind::String:
            return std::get<std::string>(data_);
        case Kind::Array: {
            std::string text = "[";
            for (const Value& v : std::get<Array>(data_)) {
                if (text.size() > 1) text += ',';
                text += v.ToText();
            }
            return text + "]";
        }
        case Kind::Map: {
            std::string text = "{";
            for (const auto& [key, v] : std::get<Map>(data_)) {
                // Each entry adds at least a colon, so the length passes 1 after the first: a=1
                // and b=none give {a:1,b:}. Nothing is escaped.
                if (text.size() > 1) text += ',';
                text += key + ":" + v.ToText();
            }
            return text + "}";
        }
        case Kind::Object:
            return std::to_string(std::get<Object>(data_).id);
        case Kind::Enum:
            return std::to_string(std::get<Enum>(data_).value);
    }
    return "";
}

bool Value::operator==(const Value& other) const {
    // Settled before the kinds are compared, since a dead object and an empty value hold different
    // alternatives and must still match.
    bool none = IsNone();
    if (none || other.IsNone()) return none == other.IsNone();
    if (data_.index() != other.data_.index()) return false;
    switch (Type()) {
        case Kind::None:
            return true;
        case Kind::Bool:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Kind::Int:
            return std::get<int32_t>(data_) == std::get<int32_t>(other.data_);
        case Kind::Int64:
            return std::get<int64_t>(data_) == std::get<int64_t>(other.data_);
        case Kind::Float:
            // NaN differs from itself, so a value holding it is not equal to its own copy.
            return std::get<float>(data_) == std::get<float>(other.data_);
        case Kind::Double:
            return std::get<double>(data_) == std::get<double>(other.data_);
        case Kind::String:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Kind::Array:
            // Elements go through this same operator, so a dead object inside equals a none in the
            // same place.
            return std::get<Array>(data_) == std::get<Array>(other.data_);
        case Kind::Map:
            return std::get<Map>(data_) == std::get<Map>(other.data_);
        case Kind::Object:
            return std::get<Object>(data_).id == std::get<Object>(other.data_).id;
        case Kind::Enum:
            return std::get<Enum>(data_) == std::get<Enum>(other.data_);
    }
    return false;
}

}  // namespace engine
