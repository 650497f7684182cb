/*
 * Checks and converts single JSON values for the record codecs. ParseObject turns text into an
 * object, then a Read overload looks up one member by name and either leaves the target alone,
 * fills it or throws RecordJsonError through Mismatch. Integers go through ToInt, which reports
 * failure by its result so that the caller can word the error.
 */
#include "leveldata/RecordJson.h"

#include <cmath>
#include <limits>

namespace Data::json {
namespace {

[[noreturn]] void Mismatch(const char* name, const char* expected) {
    throw RecordJsonError(std::string("member \"") + name + "\" is not " + expected);
}

}  // namespace

bool ToInt(const Json& value, int& out) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // The library counts unsigned numbers as integers too, and its parser stores 5 as unsigned but
    // -5 as signed, so each kind gets its own branch and range check.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        auto v = value.get<int64_t>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The range is tested before the cast because converting a double outside int is
        // undefined. 3.0 is taken as 3, while 2.5 and 1e10 are refused.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

void Read(const Json& object, const char* name, int& out) {
    auto it = object.find(name);
    if (it == object.end()) return;
    if (!ToInt(*it, out)) Mismatch(name, "an integer");
}

void Read(const Json& object, const char* name, bool& out) {
    auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_boolean()) Mismatch(name, "true or false");
    out = it->get<bool>();
}

void Read(const Json& object, const char* name, std::string& out) {
    auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_string()) Mismatch(name, "a string");
    out = it->get<std::string>();
}

void Read(const Json& object, const char* name, std::vector<bool>& out) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_array()) Mismatch(name, "an array");
    // Gathered apart from `out`, so a wrong element halfway through throws without leaving a
    // half-filled array.
    std::vector<bool> values;
    for (const auto& v : *it) {
        if (!v.is_boolean()) Mismatch(name, "an array of true or false");
        values.push_back(v.get<bool>());
    }
    out = std::move(values);
}

Json ParseObject(std::string_view text) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) throw RecordJsonError("not JSON text");
    if (!parsed.is_object()) throw RecordJsonError("not a JSON object");
    return parsed;
}

}  // namespace Data::json
