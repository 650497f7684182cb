#pragma once
// Hand-written codecs for records over nlohmann::ordered_json. A record's codec names its members
// one by one, so the JSON names (often short: "s", "c", "pt") live beside the fields they fill:
//
//   void Read(const engine::json::Json& j, ExtraData& d) {
//       engine::json::Reader r(j);
//       r.Field("s", d.s).Field("c", d.c).Field("p", d.p);
//   }
//   std::string Write(const ExtraData& d) {
//       engine::json::Writer w;
//       w.Field("s", d.s).Field("c", d.c).Field("p", d.p);
//       return w.Text();
//   }
//
// Reading is lenient about shape (unknown members ignored; absent or null members keep the
// record's defaults; null clears a std::optional) and strict about types: a member of the wrong
// type throws json::Error naming the member's path, for the caller at the data's entry point to
// catch. Writing is compact, in the order the fields were added, so output compares byte for byte.
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json {

using Json = nlohmann::ordered_json;

// Deeper documents are refused by Parse: nesting from outside must not exhaust the stack of the
// recursive walks that follow (copies, dumps, codecs).
inline constexpr int kMaxDepth = 256;

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}
};

struct ParseError {
    size_t line = 0;    // 1-based
    size_t column = 0;  // 1-based, in bytes
    std::string message;

    // "line 3, column 14: <message>"
    std::string Text() const;
};

// Parses a whole document. Logs nothing: on failure answers none and fills the error, so the
// caller can say which file or reply was bad.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
std::optional<Json> Parse(std::string_view text, ParseError& error);

// A JSON string literal, quotes included; invalid UTF-8 becomes U+FFFD so the text stays readable.
std::string Quote(std::string_view text);

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

[[noreturn]] void Mismatch(const std::string& path, const char* expected, const Json& found);
std::string MemberPath(const std::string& parent, std::string_view name);
std::string ElementPath(const std::string& parent, size_t index);

void ReadScalar(const Json& v, const std::string& path, bool& out);
void ReadScalar(const Json& v, const std::string& path, int32_t& out);
void ReadScalar(const Json& v, const std::string& path, int64_t& out);
void ReadScalar(const Json& v, const std::string& path, float& out);
void ReadScalar(const Json& v, const std::string& path, double& out);
void ReadScalar(const Json& v, const std::string& path, std::string& out);

void WriteScalar(std::string& out, bool v);
void WriteScalar(std::string& out, int64_t v);
void WriteScalar(std::string& out, double v);
void WriteScalar(std::string& out, float v);
void WriteScalar(std::string& out, std::string_view v);

}  // namespace detail

class Reader {
  public:
    // A null document reads as an empty object; anything else that is not an object throws.
    explicit Reader(const Json& object, std::string path = "");

    // bool, int32, int64, float, double, std::string, std::optional<T>, std::vector<T> of those.
    template <typename T>
    Reader& Field(std::string_view name, T& out) {
        if (const Json* v = Find(name)) ReadValue(*v, detail::MemberPath(path_, name), out);
        return *this;
    }

    // Records, and vectors and optionals of records: read(Reader&, R&) fills one record.
    template <typename T, typename F>
    Reader& Field(std::string_view name, T& out, F&& read) {
        if (const Json* v = Find(name)) ReadWith(*v, detail::MemberPath(path_, name), out, read);
        return *this;
    }

    // The member, or nullptr when absent.
    const Json* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const std::string& Path() const { return path_; }

  private:
    template <typename T>
    static void ReadValue(const Json& v, const std::string& path, T& out) {
        if constexpr (detail::IsOptional<T>::value) {
            if (v.is_null()) {
                out.reset();
                return;
            }
            typename T::value_type value{};
            ReadValue(v, path, value);
            out = std::move(value);
        } else if (v.is_null()) {
            return;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!v.is_array()) detail::Mismatch(path, "an array", v);
            T items(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                typename T::value_type item{};
                ReadValue(v[i], detail::ElementPath(path, i), item);
                items[i] = std::move(item);
            }
            out = std::move(items);
        } else {
            detail::ReadScalar(v, path, out);
        }
    }

    template <typename T, typename F>
    static void ReadWith(const Json& v, const std::string& path, T& out, F& read) {
        if constexpr (detail::IsOptional<T>::value) {
            if (v.is_null()) {
                out.reset();
                return;
            }
            typename T::value_type value{};
            ReadWith(v, path, value, read);
            out = std::move(value);
        } else if (v.is_null()) {
            return;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!v.is_array()) detail::Mismatch(path, "an array", v);
            T items;
            items.reserve(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                typename T::value_type item{};
                ReadWith(v[i], detail::ElementPath(path, i), item, read);
                items.push_back(std::move(item));
            }
            out = std::move(items);
        } else {
            Reader nested(v, path);
            read(nested, out);
        }
    }

    const Json* object_;
    std::string path_;
};

class Writer {
  public:
    // bool, integers, float, double (NaN and infinities as null), strings, std::optional<T>
    // (none as null), std::vector<T> of those.
    template <typename T>
    Writer& Field(std::string_view name, const T& value) {
        Key(name);
        WriteValue(text_, value);
        return *this;
    }

    // Records, and vectors and optionals of records: write(Writer&, const R&) writes one record.
    template <typename T, typename F>
    Writer& Field(std::string_view name, const T& value, F&& write) {
        Key(name);
        WriteWith(text_, value, write);
        return *this;
    }

    // A ready JSON value, written compactly.
    Writer& Raw(std::string_view name, const Json& value);

    // The object written so far: "{...}".
    std::string Text() const { return text_ + "}"; }

  private:
    void Key(std::string_view name);

    template <typename T>
    static void WriteValue(std::string& out, const T& value) {
        if constexpr (detail::IsOptional<T>::value) {
            if (value) {
                WriteValue(out, *value);
            } else {
                out += "null";
            }
        } else if constexpr (detail::IsVector<T>::value) {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                WriteValue(out, static_cast<const typename T::value_type&>(item));
            }
            out += ']';
        } else if constexpr (std::is_same_v<T, bool>) {
            detail::WriteScalar(out, value);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "uint64 is not written");
            detail::WriteScalar(out, static_cast<int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            detail::WriteScalar(out, value);
        } else {
            detail::WriteScalar(out, std::string_view(value));
        }
    }

    template <typename T, typename F>
    static void WriteWith(std::string& out, const T& value, F& write) {
        if constexpr (detail::IsOptional<T>::value) {
            if (value) {
                WriteWith(out, *value, write);
            } else {
                out += "null";
            }
        } else if constexpr (detail::IsVector<T>::value) {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                WriteWith(out, item, write);
            }
            out += ']';
        } else {
            Writer nested;
            write(nested, value);
            out += nested.Text();
        }
    }

    std::string text_ = "{";
};

}  // namespace engine::json
