/*
 * Checks the JSON codec by sending one Record through a Writer and back through a Reader, and by
 * feeding both hand-written text. Read and Write list the same members in the same order, and the
 * nested quests go through ReadQuest and WriteQuest, which are handed to Field as callbacks. The
 * writer tests pin the exact text, the reader tests pin which odd shapes are tolerated and which
 * throw an Error naming the member. The parse tests cover the non-throwing Parse, its error
 * position and its member order.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::json::Json;
using engine::json::Reader;
using engine::json::Writer;

struct Quest {
    int t = 0;
    bool isOn = false;
    // Record's own defaulted comparison needs this one, since it compares the quests and best
    // members too.
    bool operator==(const Quest&) const = default;
};

// A record with one member of every shape the codecs handle, under short names.
struct Record {
    int32_t s = 0;
    // Several defaults here differ from zero or empty, so a test can tell a member that kept its
    // default from one that was overwritten with a blank value.
    int32_t c = -1;
    int64_t big = 0;
    bool on = false;
    float f = 0;
    double d = 0;
    std::string name = "none";
    std::optional<std::string> note = "default note";
    std::vector<int> gi;
    std::vector<bool> unlocked;
    std::vector<std::string> tags;
    std::vector<Quest> quests;
    std::optional<Quest> best;
    std::string info;
    bool operator==(const Record&) const = default;
};

void ReadQuest(Reader& r, Quest& q) {
    r.Field("t", q.t).Field("isOn", q.isOn);
}
void WriteQuest(Writer& w, const Quest& q) {
    w.Field("t", q.t).Field("isOn", q.isOn);
}

// The record starts from its defaults and Field writes into it in place, so a member absent from
// the document shows up as an unchanged default.
Record Read(const Json& j) {
    Record rec;
    Reader r(j);
    r.Field("s", rec.s).Field("c", rec.c).Field("big", rec.big).Field("on", rec.on).Field("f", rec.f);
    r.Field("d", rec.d).Field("name", rec.name).Field("note", rec.note).Field("gi", rec.gi);
    r.Field("unlocked", rec.unlocked).Field("tags", rec.tags).Field("quests", rec.quests, ReadQuest);
    r.Field("best", rec.best, ReadQuest).Field("info", rec.info);
    return rec;
}

// The order of these calls is the order of the members in the text, which
// WritesCompactInFieldOrder compares character by character.
std::string Write(const Record& rec) {
    Writer w;
    w.Field("s", rec.s).Field("c", rec.c).Field("big", rec.big).Field("on", rec.on).Field("f", rec.f);
    w.Field("d", rec.d).Field("name", rec.name).Field("note", rec.note).Field("gi", rec.gi);
    w.Field("unlocked", rec.unlocked).Field("tags", rec.tags).Field("quests", rec.quests, WriteQuest);
    w.Field("best", rec.best, WriteQuest).Field("info", rec.info);
    return w.Text();
}

Record Sample() {
    Record rec;
    rec.s = 1;
    rec.c = -1;
    // Too large for 32 bits, so a codec that narrows on the way would change it.
    rec.big = 1234567890123;
    rec.on = true;
    // Must come out as 0.1. Widening the float to a double before printing would give
    // 0.10000000149011612 instead.
    rec.f = 0.1f;
    rec.d = 2.5;
    rec.name = "say \"hi\"\\\n\ttab\x01 caf\xC3\xA9";
    rec.note = std::nullopt;
    rec.gi = {3, -4, 0, 2147483647};
    rec.unlocked = {true, false, true, false, false};
    rec.tags = {"a", ""};
    rec.quests = {{1, true}, {2, false}};
    rec.best = Quest{7, true};
    // JSON text carried as a plain string: its quotes must be escaped on writing, and it must not
    // turn into a nested object.
    rec.info = R"({"s":1,"c":-1})";
    return rec;
}

TEST(JsonWriter, WritesCompactInFieldOrder) {
    EXPECT_EQ(Write(Sample()),
              R"({"s":1,"c":-1,"big":1234567890123,"on":true,"f":0.1,"d":2.5,)"
              R"("name":"say \"hi\"\\\n\ttab\u0001 café","note":null,"gi":[3,-4,0,2147483647],)"
              R"("unlocked":[true,false,true,false,false],"tags":["a",""],)"
              R"("quests":[{"t":1,"isOn":true},{"t":2,"isOn":false}],"best":{"t":7,"isOn":true},)"
              R"("info":"{\"s\":1,\"c\":-1}"})");
    EXPECT_EQ(Writer().Text(), "{}");
    Writer empties;
    // An empty array is written as [] and an empty optional as null; neither member is left out of
    // the text.
    empties.Field("gi", std::vector<int>{}).Field("q", std::vector<Quest>{}, WriteQuest);
    empties.Field("b", std::optional<Quest>{}, WriteQuest);
    EXPECT_EQ(empties.Text(), R"({"gi":[],"q":[],"b":null})");
}

TEST(JsonWriter, KeepsOutputReadable) {
    Writer w;
    // JSON has no spelling for NaN or infinity, so both are written as null.
    w.Field("nan", std::numeric_limits<double>::quiet_NaN());
    w.Field("inf", std::numeric_limits<float>::infinity());
    // The stray byte is replaced by U+FFFD, the bytes EF BF BD in the expected text, instead of
    // making the write fail.
    w.Field("bad", std::string("ok\xFF"));  // not UTF-8
    w.Field("k\"ey", 1);
    w.Raw("raw", Json::parse(R"({"b":[1,2],"a":null})"));
    std::string text = w.Text();
    EXPECT_EQ(text,
              "{\"nan\":null,\"inf\":null,\"bad\":\"ok\xEF\xBF\xBD\",\"k\\\"ey\":1,"
              "\"raw\":{\"b\":[1,2],\"a\":null}}");
    EXPECT_TRUE(engine::json::Parse(text).has_value());
}

TEST(JsonReader, ReadsBackWhatWasWritten) {
    Record rec = Sample();
    auto j = engine::json::Parse(Write(rec));
    ASSERT_TRUE(j);
    // Equality also covers the float: the short text 0.1 has to read back as exactly the same
    // 0.1f.
    EXPECT_EQ(Read(*j), rec);
}

TEST(JsonReader, IsLenientAboutShape) {
    Record defaults;
    // Unknown members ignored, absent ones keep their defaults.
    Record rec = Read(Json::parse(R"({"c":5,"unknown":{"deep":[1]},"pt":3})"));
    Record expected;
    expected.c = 5;
    EXPECT_EQ(rec, expected);

    // null keeps a plain member's default and clears an optional one.
    rec = Read(Json::parse(R"({"s":null,"name":null,"gi":null,"quests":null,"note":null,"best":null})"));
    expected = defaults;
    // The optional best is already empty by default, so note is the one member that differs from
    // the defaults.
    expected.note = std::nullopt;
    EXPECT_EQ(rec, expected);

    // Null inside an array is a default element.
    rec = Read(Json::parse(R"({"gi":[1,null,3],"quests":[null,{"t":4}]})"));
    EXPECT_EQ(rec.gi, (std::vector<int>{1, 0, 3}));
    // The second quest gives no isOn, so it keeps the false of a newly made Quest.
    EXPECT_EQ(rec.quests, (std::vector<Quest>{{0, false}, {4, false}}));

    // A read array replaces the default one rather than appending to it.
    std::vector<int> gi{9, 9};
    Reader(Json::parse(R"({"gi":[1]})")).Field("gi", gi);
    EXPECT_EQ(gi, std::vector<int>{1});

    // Whole numbers are read into floats; a null document is an empty record.
    EXPECT_EQ(Read(Json::parse(R"({"f":2,"d":-3})")).d, -3.0);
    EXPECT_EQ(Read(Json()), defaults);
}

TEST(JsonReader, TypeMismatchNamesTheMember) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The path counts array elements from zero and joins nested members with a dot, as in
    // quests[1].t. The range cases sit one past the limits: 2147483648 is one above the largest
    // int32_t, -2147483649 one below the smallest, and 9223372036854775808 one above the largest
    // int64_t. A value such as 1.5 is called a number, a whole one an integer.
    const Case cases[] = {
        {R"({"s":"1"})", "member 's': expected an integer, found a string"},
        {R"({"s":1.5})", "member 's': expected an integer, found a number"},
        {R"({"s":2147483648})", "member 's': 2147483648 is out of range"},
        {R"({"c":-2147483649})", "member 'c': -2147483649 is out of range"},
        {R"({"big":9223372036854775808})", "member 'big': 9223372036854775808 is out of range"},
        {R"({"on":1})", "member 'on': expected a bool, found an integer"},
        {R"({"f":"0.5"})", "member 'f': expected a number, found a string"},
        {R"({"name":7})", "member 'name': expected a string, found an integer"},
        {R"({"gi":{"0":1}})", "member 'gi': expected an array, found an object"},
        {R"({"unlocked":[true,0]})", "member 'unlocked[1]': expected a bool, found an integer"},
        {R"({"quests":[{"t":1},{"t":true}]})", "member 'quests[1].t': expected an integer, found a bool"},
        {R"({"quests":[[]]})", "member 'quests[0]': expected an object, found an array"},
        {R"({"best":{"isOn":"yes"}})", "member 'best.isOn': expected a bool, found a string"},
        {R"([1,2])", "member '(root)': expected an object, found an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Read(Json::parse(c.json));
            // Reached when Read accepts the document; without this line a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::json::Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(JsonParse, ReportsLineAndColumnOfSyntaxErrors) {
    struct Case {
        std::string text;
        size_t line, column;
        const char* message;
    };
    const Case cases[] = {
        {"{\"a\":1,\n \"b\": tru}", 2, 10,
         "syntax error while parsing value - invalid literal; last read: '\"b\": tru}'"},
        {"", 1, 1,
         "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"{\n\n}}", 3, 2, "syntax error while parsing value - unexpected '}'; expected end of input"},
        {"[1,\n2,\n", 3, 1,
         "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {std::string(300, '[') + std::string(300, ']'), 1, 257, "nesting deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::json::ParseError error;
        EXPECT_FALSE(engine::json::Parse(c.text, error).has_value());
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(error.message, c.message);
    }

    std::string text;
    // This overload hands back a single string, with the position put in front of the message.
    EXPECT_FALSE(engine::json::Parse("{\"a\":}", &text));
    EXPECT_EQ(text,
              "line 1, column 6: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
              "literal");
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(engine::json::Parse("\"" + std::string(300, '[') + "\\\"\"").has_value());
    // A number too large for a double has no position.
    engine::json::ParseError overflow;
    EXPECT_FALSE(engine::json::Parse("[1e999]", overflow));
    EXPECT_EQ(overflow.line, 0u);
    EXPECT_EQ(overflow.Text(), overflow.message);
    EXPECT_FALSE(overflow.message.empty());
}

TEST(JsonParse, KeepsMemberOrder) {
    std::string error = "untouched";
    auto j = engine::json::Parse(R"({"z":1,"a":2,"m":[true,null]})", &error);
    ASSERT_TRUE(j);
    // A successful parse does not write to the error string, so callers cannot use it to tell
    // success from failure.
    EXPECT_EQ(error, "untouched");
    // Sorting the keys would have put a first.
    EXPECT_EQ(j->dump(), R"({"z":1,"a":2,"m":[true,null]})");
}

}  // namespace
