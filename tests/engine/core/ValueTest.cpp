/*
 * Builds values of many kinds and checks how they read back, compare and print. A typed read
 * returns an empty optional when the kind does not fit, instead of converting. Enums carry their
 * type's name, maps their insertion order and objects a probe that tells whether they still live;
 * the tests show how each of these affects equality and text. The last test sends random bit
 * patterns through FormatFloat and parses them back.
 */
#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

namespace {

using engine::Value;

enum class EXIT_TYPE { NONE, CLOSE, PLAY };
// SMALL is 1, the same number as EXIT_TYPE::CLOSE, so only the type can tell the two apart in the
// tests below.
enum class BUNDLE_TYPE { NONE, SMALL, LARGE };
// Unscoped, so its members would convert to int by themselves; GEM shares the number 2 with
// EXIT_TYPE::PLAY.
enum REWARD_KIND { COIN = 1, GEM = 2 };

}  // namespace

// An explicit specialization has to stand before the first use that would instantiate the
// template, and outside the unnamed namespace, since it belongs to engine. The other two enums
// keep the default name.
template <>
std::string engine::EnumTypeName<EXIT_TYPE>() {
    return "EXIT_TYPE";
}

namespace {

// Which typed reads answer for each kind: a receiver never gets a silent conversion.
TEST(Value, TypedReadsAnswerOnlyTheirOwnKind) {
    struct Case {
        Value value;
        Value::Kind kind;
        bool asBool, asInt, asInt64, asFloat, asDouble, asString;
    };
    // Whole numbers read by size, not by stored kind: an Int64 of 7 also answers AsInt, while 1 <<
    // 40 does not. The unsigned 4000000000 is above the int maximum of 2147483647 and is therefore
    // stored as Int64. A float also reads as a double, but a double never as a float.
    const Case cases[] = {
        {Value(), Value::Kind::None, false, false, false, false, false, false},
        {Value(true), Value::Kind::Bool, true, false, false, false, false, false},
        {Value(7), Value::Kind::Int, false, true, true, false, false, false},
        {Value(int64_t{7}), Value::Kind::Int64, false, true, true, false, false, false},
        {Value(int64_t{1} << 40), Value::Kind::Int64, false, false, true, false, false, false},
        {Value(uint32_t{4000000000u}), Value::Kind::Int64, false, false, true, false, false, false},
        {Value(uint16_t{7}), Value::Kind::Int, false, true, true, false, false, false},
        {Value(1.5f), Value::Kind::Float, false, false, false, true, true, false},
        {Value(1.5), Value::Kind::Double, false, false, false, false, true, false},
        {Value("x"), Value::Kind::String, false, false, false, false, false, true},
        {Value(std::string_view("x")), Value::Kind::String, false, false, false, false, false, true},
        {Value::FromEnum(EXIT_TYPE::PLAY), Value::Kind::Enum, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToText());
        EXPECT_EQ(c.value.Type(), c.kind);
        EXPECT_EQ(c.value.AsBool().has_value(), c.asBool);
        EXPECT_EQ(c.value.AsInt().has_value(), c.asInt);
        EXPECT_EQ(c.value.AsInt64().has_value(), c.asInt64);
        EXPECT_EQ(c.value.AsFloat().has_value(), c.asFloat);
        EXPECT_EQ(c.value.AsDouble().has_value(), c.asDouble);
        EXPECT_EQ(c.value.AsString().has_value(), c.asString);
        EXPECT_FALSE(c.value.AsArray().has_value());
        EXPECT_FALSE(c.value.AsMap().has_value());
    }
    // The flags above only tell that a read answers; these lines check that the number or text
    // survives it.
    EXPECT_EQ(Value(uint32_t{4000000000u}).AsInt64(), 4000000000);
    EXPECT_EQ(Value(int64_t{-5}).AsInt(), -5);
    EXPECT_EQ(Value(1.5f).AsDouble(), 1.5);
    EXPECT_EQ(Value("x").AsString(), "x");
}

TEST(Value, BoxedEnumReadsOnlyAsItsOwnType) {
    Value exit = Value::FromEnum(EXIT_TYPE::CLOSE);
    EXPECT_EQ(exit.AsEnum<EXIT_TYPE>(), EXIT_TYPE::CLOSE);
    EXPECT_EQ(exit.AsBoxedEnum()->typeName, "EXIT_TYPE");
    // Same number, other enumeration: not readable, not even through the explicit cast.
    EXPECT_FALSE(exit.AsEnum<BUNDLE_TYPE>().has_value());
    EXPECT_FALSE(exit.EnumCast<BUNDLE_TYPE>().has_value());
    EXPECT_FALSE(exit.AsInt().has_value());

    // The default name tells unscoped enums apart too.
    Value gem = Value::FromEnum(GEM);
    EXPECT_EQ(gem.AsEnum<REWARD_KIND>(), GEM);
    EXPECT_FALSE(gem.AsEnum<EXIT_TYPE>().has_value());

    // An int becomes an enumeration only when cast on purpose.
    Value two(2);
    EXPECT_FALSE(two.AsEnum<EXIT_TYPE>().has_value());
    EXPECT_EQ(two.EnumCast<EXIT_TYPE>(), EXIT_TYPE::PLAY);
    EXPECT_EQ(exit.EnumCast<EXIT_TYPE>(), EXIT_TYPE::CLOSE);
    // The cast takes a number or the same enum, and does not parse text.
    EXPECT_FALSE(Value("2").EnumCast<EXIT_TYPE>().has_value());

    EXPECT_EQ(exit, Value::FromEnum(EXIT_TYPE::CLOSE));
    EXPECT_NE(Value::FromEnum(EXIT_TYPE::CLOSE), Value::FromEnum(BUNDLE_TYPE::SMALL));
    // CLOSE is 1, but a boxed enum never equals the plain integer.
    EXPECT_NE(Value::FromEnum(EXIT_TYPE::CLOSE), Value(1));
}

TEST(Value, MapKeepsInsertionOrder) {
    Value::Map map{{"zeta", 1}, {"alpha", "a"}};
    map.Set("mid", 2.5);
    map.Set("zeta", 9);  // replaced in place
    // A key not yet present is added at the end, as with Set.
    map["new"] = true;
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "new"}));
    EXPECT_EQ(map.Find("zeta")->AsInt(), 9);
    // A missing key gives a null pointer, so a caller has to check before it reads through Find.
    EXPECT_EQ(map.Find("missing"), nullptr);
    EXPECT_TRUE(map.Erase("alpha"));
    // The second Erase finds nothing and returns false, leaving the other entries alone.
    EXPECT_FALSE(map.Erase("alpha"));
    EXPECT_EQ(map.Size(), 3u);

    EXPECT_EQ(Value(map).ToText(), "{zeta:9,mid:2.5,new:true}");
    // Order is part of the value.
    EXPECT_NE(Value(Value::Map{{"a", 1}, {"b", 2}}), Value(Value::Map{{"b", 2}, {"a", 1}}));
    EXPECT_EQ(Value(Value::Map{{"a", 1}, {"b", 2}}), Value(Value::Map{{"a", 1}, {"b", 2}}));
}

TEST(Value, ArraysNestAndCompareByContent) {
    // A popup's parameter: ["play", [false, true, false]].
    Value param(Value::Array{"play", Value::Array{false, true, false}});
    auto items = param.AsArray();
    // Stops the test here if the array is missing or short, because the lines below index into it
    // unchecked.
    ASSERT_TRUE(items && items->size() == 2);
    EXPECT_EQ((*items)[0].AsString(), "play");
    EXPECT_EQ((*items)[1].AsArray()->at(1).AsBool(), true);
    EXPECT_EQ(param, Value(Value::Array{"play", Value::Array{false, true, false}}));
    EXPECT_NE(param, Value(Value::Array{"play", Value::Array{false, true, true}}));
    EXPECT_EQ(param.ToText(), "[play,[false,true,false]]");
}

// Equality compares the kind before the content, so 3 as an Int differs from 3 as an Int64, and
// None differs from both zero and the empty string.
TEST(Value, EqualityKeepsKindsApart) {
    EXPECT_EQ(Value(3), Value(3));
    EXPECT_NE(Value(3), Value(int64_t{3}));
    EXPECT_NE(Value(1.5f), Value(1.5));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(), Value(0));
    EXPECT_NE(Value(), Value(""));
    EXPECT_EQ(Value(), Value());
}

TEST(Value, DeadObjectReadsAsNone) {
    auto life = std::make_shared<bool>(true);
    // The probe holds a weak pointer, so the value does not keep the object alive; a shared
    // pointer here would make the reset below change nothing.
    Value ref(Value::Object{42, [weak = std::weak_ptr<bool>(life)] { return !weak.expired(); }});
    EXPECT_FALSE(ref.IsNone());
    EXPECT_EQ(ref.AsObject()->id, 42u);
    EXPECT_EQ(ref.ToText(), "42");
    // Two live objects are equal when their ids are, even though their probes are different
    // functions.
    EXPECT_EQ(ref, Value(Value::Object{42, [] { return true; }}));
    EXPECT_NE(ref, Value(Value::Object{43, [] { return true; }}));

    life.reset();
    // Nothing was written to ref: the probe is asked again at each read. A stored object value can
    // therefore turn into None, and its equality and text change with it.
    EXPECT_TRUE(ref.IsNone());
    EXPECT_EQ(ref, Value());
    EXPECT_FALSE(ref.AsObject().has_value());
    EXPECT_EQ(ref.ToText(), "");
    // An object without a probe cannot be shown alive.
    EXPECT_TRUE(Value(Value::Object{7, nullptr}).IsNone());
}

TEST(Value, TextForm) {
    struct Case {
        Value value;
        const char* text;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int and
    // would give the literal a wider type. Whole floats print without a decimal point, 0.001234
    // stays in plain notation and 1e21 uses an exponent. An enum prints its number, not its name.
    const Case cases[] = {
        {Value(), ""},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(3), "3"},
        {Value(-2147483647 - 1), "-2147483648"},
        {Value(int64_t{1234567890123}), "1234567890123"},
        {Value(0.1f), "0.1"},
        {Value(0.1), "0.1"},
        {Value(1234 / 1e6), "0.001234"},
        {Value(3.0f), "3"},
        {Value(-0.5), "-0.5"},
        {Value(1e21), "1e+21"},
        {Value(16777216.0f), "16777216"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {Value(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {Value("x"), "x"},
        {Value(" spaced, text "), " spaced, text "},
        {Value::FromEnum(EXIT_TYPE::PLAY), "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), c.text);
}

TEST(Value, FormatFloatRoundTrips) {
    std::mt19937_64 bits(11);
    for (int i = 0; i < 2000; ++i) {
        // Random bits rather than random numbers, so that very large, very small and negative
        // values all turn up.
        uint64_t b = bits();
        double d;
        std::memcpy(&d, &b, sizeof d);
        // NaN would fail the comparison below even after a perfect round trip, as it is not equal
        // to itself.
        if (!std::isfinite(d)) continue;
        std::string text = engine::FormatFloat(d);
        double back = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        // The parser has to consume the whole text; a number followed by stray characters would
        // otherwise pass.
        ASSERT_EQ(end, text.data() + text.size()) << text;
        ASSERT_EQ(back, d) << text;

        auto fbits = static_cast<uint32_t>(b >> 32);
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        // Needs its own check, since half of a finite double's bits can be an infinite float:
        // 0x7F800000 is one, while a double that starts with those bits is finite.
        if (!std::isfinite(f)) continue;
        std::string ftext = engine::FormatFloat(f);
        float fback = 0;
        std::from_chars(ftext.data(), ftext.data() + ftext.size(), fback);
        ASSERT_EQ(fback, f) << ftext;
    }
    // Shortest for the type it is given: a float is not widened to a double's digits.
    EXPECT_EQ(engine::FormatFloat(0.3f), "0.3");
    EXPECT_EQ(engine::FormatFloat(static_cast<double>(0.3f)), "0.30000001192092896");
}

}  // namespace
