#pragma once
// One untyped value for page and popup parameters and results, by-name message arguments and
// event-log values. Reads are typed and answer std::optional: the receiver says what it expects,
// and a value of another kind reads as none instead of being converted behind its back.
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Shortest text that reads back to the same number, independent of the locale. NaN and the
// infinities read "NaN", "Infinity" and "-Infinity".
std::string FormatFloat(float value);
std::string FormatFloat(double value);

// The name a boxed enumeration carries. Two enumerations must never share a name, so a popup
// result of one kind is not read as another. For a stable, readable name, specialise it inline in
// the header that declares the enum, before its first use.
template <typename E>
std::string EnumTypeName() {
    return typeid(E).name();
}

class Value {
  public:
    using Array = std::vector<Value>;

    // String keys in the order they were first set (event parameters, query strings).
    class Map {
      public:
        using Entry = std::pair<std::string, Value>;

        Map() = default;
        Map(std::initializer_list<Entry> entries) {
            for (const auto& e : entries) Set(e.first, e.second);
        }

        // Setting an existing key replaces its value and keeps its place.
        void Set(std::string_view key, Value value) {
            if (Value* v = Find(key)) {
                *v = std::move(value);
            } else {
                entries_.emplace_back(std::string(key), std::move(value));
            }
        }
        Value* Find(std::string_view key) {
            for (auto& e : entries_)
                if (e.first == key) return &e.second;
            return nullptr;
        }
        const Value* Find(std::string_view key) const { return const_cast<Map*>(this)->Find(key); }
        bool Contains(std::string_view key) const { return Find(key) != nullptr; }
        bool Erase(std::string_view key) {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->first == key) {
                    entries_.erase(it);
                    return true;
                }
            }
            return false;
        }
        // Inserts none for a missing key, like a map's [].
        Value& operator[](std::string_view key) {
            if (Value* v = Find(key)) return *v;
            entries_.emplace_back(std::string(key), Value());
            return entries_.back().second;
        }

        size_t Size() const { return entries_.size(); }
        bool Empty() const { return entries_.empty(); }
        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }

        // Same keys in the same order with equal values.
        bool operator==(const Map& other) const { return entries_ == other.entries_; }

      private:
        std::vector<Entry> entries_;
    };

    // A scene object by instance id, with a probe that answers whether it still lives. A dead
    // object reads as none.
    struct Object {
        uint64_t id = 0;
        std::function<bool()> alive;

        bool IsAlive() const { return alive && alive(); }
    };

    struct Enum {
        std::string typeName;
        int32_t value = 0;
        bool operator==(const Enum&) const = default;
    };

    enum class Kind { None, Bool, Int, Int64, Float, Double, String, Array, Map, Object, Enum };

    Value() = default;
    // bool stays bool; integers up to 32 bits signed are int32, wider ones int64.
    template <std::integral T>
    Value(T v) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_same_v<T, bool>) {
            data_ = v;
        } else if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>)) {
            data_ = static_cast<int32_t>(v);
        } else {
            static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "uint64 does not fit a Value");
            data_ = static_cast<int64_t>(v);
        }
    }
    // Enumerations are boxed only on purpose, through FromEnum.
    template <typename E>
    requires std::is_enum_v<E> Value(E)
    = delete;
    Value(float v) : data_(v) {}                              // NOLINT(google-explicit-constructor)
    Value(double v) : data_(v) {}                             // NOLINT(google-explicit-constructor)
    Value(std::string v) : data_(std::move(v)) {}             // NOLINT(google-explicit-constructor)
    Value(std::string_view v) : data_(std::string(v)) {}      // NOLINT(google-explicit-constructor)
    Value(const char* v) : data_(std::string(v ? v : "")) {}  // NOLINT(google-explicit-constructor)
    Value(Array v) : data_(std::move(v)) {}                   // NOLINT(google-explicit-constructor)
    Value(Map v) : data_(std::move(v)) {}                     // NOLINT(google-explicit-constructor)
    Value(Object v) : data_(std::move(v)) {}                  // NOLINT(google-explicit-constructor)
    Value(Enum v) : data_(std::move(v)) {}                    // NOLINT(google-explicit-constructor)

    template <typename E>
    requires std::is_enum_v<E>
    static Value FromEnum(E e) { return Value(Enum{EnumTypeName<E>(), static_cast<int32_t>(e)}); }

    Kind Type() const { return static_cast<Kind>(data_.index()); }
    // True for none and for an object that has died.
    bool IsNone() const;

    std::optional<bool> AsBool() const;
    // int32, or an int64 within int32 range.
    std::optional<int32_t> AsInt() const;
    // Either integer kind.
    std::optional<int64_t> AsInt64() const;
    std::optional<float> AsFloat() const;
    // double, or a float (widened exactly).
    std::optional<double> AsDouble() const;
    std::optional<std::string> AsString() const;
    std::optional<Array> AsArray() const;
    std::optional<Map> AsMap() const;
    // Live objects only.
    std::optional<Object> AsObject() const;
    std::optional<Enum> AsBoxedEnum() const;

    // A boxed enumeration of exactly E; an int or another enumeration reads as none.
    template <typename E>
    requires std::is_enum_v<E> std::optional<E> AsEnum()
    const {
        const Enum* e = std::get_if<Enum>(&data_);
        if (!e || e->typeName != EnumTypeName<E>()) return std::nullopt;
        return static_cast<E>(e->value);
    }
    // The explicit cast: a boxed E, or an integer taken as E's number.
    template <typename E>
    requires std::is_enum_v<E> std::optional<E> EnumCast()
    const {
        if (auto e = AsEnum<E>()) return e;
        if (auto i = AsInt()) return static_cast<E>(*i);
        return std::nullopt;
    }

    // The event-log text: none "", bool "true"/"false", integers decimal, floats shortest
    // round-trip, strings unchanged, an enumeration its number, an object its id, arrays
    // "[a,b]" and maps "{k:v}".
    std::string ToText() const;

    // Same kind and same payload (int 3 and int64 3 differ); a dead object equals none; objects
    // compare by id.
    bool operator==(const Value& other) const;

  private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Array, Map, Object, Enum>
        data_;
};

}  // namespace engine
