/*
 * Parses JSON text into nlohmann values with positioned errors, and supplies checked scalar reads
 * and compact writes. Parse scans the nesting depth first, then lets the library build the tree,
 * and reports failure through its error argument with an empty result. Reader's constructor and
 * the scalar reads instead throw Error, naming the member by a dotted path of the kind MemberPath
 * and ElementPath build up.
 */
#include "engine/core/Json.h"

#include <cmath>

#include "engine/core/Value.h"

namespace engine::json {
namespace {

// 1-based line and column of the byte at `offset` (0-based).
void Position(std::string_view text, size_t offset, size_t& line, size_t& column) {
    offset = std::min(offset, text.size());
    line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = offset - lineStart + 1;
}

// nlohmann's text carries its own id prefix and position; keep only the description.
std::string Describe(const nlohmann::json::exception& e) {
    std::string_view what = e.what();
    if (size_t at = what.find("parse error"); at != std::string_view::npos) {
        if (size_t colon = what.find(": ", at); colon != std::string_view::npos) {
            return std::string(what.substr(colon + 2));
        }
    }
    if (!what.empty() && what.front() == '[') {
        if (size_t close = what.find("] "); close != std::string_view::npos) {
            return std::string(what.substr(close + 2));
        }
    }
    return std::string(what);
}

// The byte offset at which nesting first exceeds kMaxDepth, if it does.
std::optional<size_t> TooDeep(std::string_view text) {
    // Runs before the parser so that the limit is checked without building anything. Brackets
    // inside strings do not count, and unbalanced closers are left for the parser to refuse.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

const char* TypeName(const Json& v) {
    if (v.is_number_integer()) return "an integer";
    if (v.is_number_float()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a bool";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

const Json& EmptyObject() {
    // Static, because a Reader made from null keeps a pointer to it after its constructor returns.
    static const Json empty = Json::object();
    return empty;
}

template <typename Int>
void ReadInteger(const Json& v, const std::string& path, Int& out, const char* expected) {
    // Unsigned is tested first because nlohmann also answers true to is_number_integer for it, and
    // a value above the int64_t maximum would turn negative in the signed branch. For int32_t,
    // 3000000000 exceeds 2147483647 and throws; 1.0 is stored as a float and ends in Mismatch.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max()))
            throw Error("member '" + path + "': " + v.dump() + " is out of range");
        out = static_cast<Int>(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
            throw Error("member '" + path + "': " + v.dump() + " is out of range");
        out = static_cast<Int>(i);
    } else {
        detail::Mismatch(path, expected, v);
    }
}

}  // namespace

std::string ParseError::Text() const {
    if (line == 0) return message;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::optional<Json> Parse(std::string_view text, ParseError& error) {
    error = ParseError{};
    if (auto at = TooDeep(text)) {
        Position(text, *at, error.line, error.column);
        error.message = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.data(), text.data() + text.size());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and names the byte at which reading stopped.
        Position(text, e.byte > 0 ? e.byte - 1 : 0, error.line, error.column);
        error.message = Describe(e);
    } catch (const nlohmann::json::exception& e) {
        // Number overflow and the like carry no position.
        error.message = Describe(e);
    }
    return std::nullopt;
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
    ParseError parseError;
    auto result = Parse(text, parseError);
    if (!result && error) *error = parseError.Text();
    return result;
}

std::string Quote(std::string_view text) {
    // Invalid UTF-8 is replaced; with the default handler dump would throw on it.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace detail {

void Mismatch(const std::string& path, const char* expected, const Json& found) {
    throw Error("member '" + path + "': expected " + expected + ", found " + TypeName(found));
}

std::string MemberPath(const std::string& parent, std::string_view name) {
    if (parent.empty()) return std::string(name);
    return parent + "." + std::string(name);
}

std::string ElementPath(const std::string& parent, size_t index) {
    // An element of a list reads as items[2], and a member under it as items[2].id.
    return parent + "[" + std::to_string(index) + "]";
}

void ReadScalar(const Json& v, const std::string& path, bool& out) {
    if (!v.is_boolean()) Mismatch(path, "a bool", v);
    out = v.get<bool>();
}

void ReadScalar(const Json& v, const std::string& path, int32_t& out) {
    ReadInteger(v, path, out, "an integer");
}

void ReadScalar(const Json& v, const std::string& path, int64_t& out) {
    ReadInteger(v, path, out, "an integer");
}

void ReadScalar(const Json& v, const std::string& path, float& out) {
    if (!v.is_number()) Mismatch(path, "a number", v);
    out = v.get<float>();
}

void ReadScalar(const Json& v, const std::string& path, double& out) {
    if (!v.is_number()) Mismatch(path, "a number", v);
    out = v.get<double>();
}

void ReadScalar(const Json& v, const std::string& path, std::string& out) {
    if (!v.is_string()) Mismatch(path, "a string", v);
    out = v.get<std::string>();
}

void WriteScalar(std::string& out, bool v) {
    out += v ? "true" : "false";
}

void WriteScalar(std::string& out, int64_t v) {
    out += std::to_string(v);
}

void WriteScalar(std::string& out, double v) {
    // JSON has no NaN or infinity.
    out += std::isfinite(v) ? FormatFloat(v) : "null";
}

void WriteScalar(std::string& out, float v) {
    out += std::isfinite(v) ? FormatFloat(v) : "null";
}

void WriteScalar(std::string& out, std::string_view v) {
    out += Quote(v);
}

}  // namespace detail

// The Reader keeps a pointer, not a copy, so the object must outlive it. Null is read as an object
// without members, while other non-objects throw.
Reader::Reader(const Json& object, std::string path) : object_(&object), path_(std::move(path)) {
    if (object.is_null()) {
        object_ = &EmptyObject();
    } else if (!object.is_object()) {
        detail::Mismatch(path_.empty() ? "(root)" : path_, "an object", object);
    }
}

const Json* Reader::Find(std::string_view name) const {
    auto it = object_->find(name);
    // Null means the member is absent; a member written as null still gives a pointer, to a null
    // value.
    return it == object_->end() ? nullptr : &*it;
}

Writer& Writer::Raw(std::string_view name, const Json& value) {
    Key(name);
    text_ += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return *this;
}

void Writer::Key(std::string_view name) {
    // The comma is held back while text_ has at most one character, so the first key after a
    // single opening character gets none.
    if (text_.size() > 1) text_ += ',';
    text_ += Quote(name);
    text_ += ':';
}

}  // namespace engine::json
