/*
 * Feeds the binary asset reader with protobuf messages built by hand and checks the records or the
 * error that come out. Msg appends fields to a byte string in a wire form the test picks, so it
 * can write packed and unpacked lists, unknown fields and broken data. The bytes go through
 * DataBuilder::ReadRoot, or through Deserialize with a record type index and a ProtoReader. The
 * first tests cover values, defaults and merging; the last one covers refusals and their messages.
 */
#include "leveldata/DataBuilder.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using google::protobuf::io::CodedOutputStream;
using google::protobuf::io::StringOutputStream;

// A message written field by field with the platform's own writer, wire forms chosen by the test.
class Msg {
  public:
    // Wire type 0 with the value sign-extended to 64 bits, as protobuf writes an int32: 300 takes
    // two bytes, but -1 takes ten.
    Msg& Int(int field, int32_t v) {
        return Write([&](CodedOutputStream& o) {
            o.WriteTag(Tag(field, 0));
            o.WriteVarint32SignExtended(v);
        });
    }
    // Takes the full 64 bits, for booleans other than 1 and for numbers too large for Int.
    Msg& Varint(int field, uint64_t v) {
        return Write([&](CodedOutputStream& o) {
            o.WriteTag(Tag(field, 0));
            o.WriteVarint64(v);
        });
    }
    // Wire type 1: eight bytes, lowest first, with no length in front.
    Msg& Fixed64(int field, uint64_t v) {
        return Write([&](CodedOutputStream& o) {
            o.WriteTag(Tag(field, 1));
            o.WriteLittleEndian64(v);
        });
    }
    // Wire type 5: four bytes, lowest first.
    Msg& Fixed32(int field, uint32_t v) {
        return Write([&](CodedOutputStream& o) {
            o.WriteTag(Tag(field, 5));
            o.WriteLittleEndian32(v);
        });
    }
    // Wire type 2: the tag, the length in bytes and then the content. Strings, sub-messages and
    // packed lists share this form, so Sub and Packed both end here.
    Msg& Bytes(int field, const std::string& v) {
        return Write([&](CodedOutputStream& o) {
            o.WriteTag(Tag(field, 2));
            o.WriteVarint32(static_cast<uint32_t>(v.size()));
            o.WriteString(v);
        });
    }
    Msg& Sub(int field, const Msg& m) { return Bytes(field, m.bytes); }
    // The values follow one another without tags under a single byte length: {100, 200, 300} gives
    // 1 + 2 + 2 = 5 bytes of content. An empty list still writes the tag and length 0, which makes
    // the field present but empty.
    Msg& Packed(int field, const std::vector<int>& values) {
        Msg body;
        for (int v : values) body.Write([&](CodedOutputStream& o) { o.WriteVarint32SignExtended(v); });
        return Bytes(field, body.bytes);
    }
    // Appends bytes as they are, with no tag or length, so it can join ready-made fields or plant
    // malformed ones.
    Msg& Raw(const std::string& raw) {
        bytes += raw;
        return *this;
    }

    std::vector<uint8_t> Data() const { return {bytes.begin(), bytes.end()}; }
    std::string bytes;

  private:
    // The low three bits hold the wire type and the rest the field number: field 8 with wire type
    // 2 gives 8 * 8 + 2 = 66.
    static uint32_t Tag(int field, int wireType) { return static_cast<uint32_t>(field) << 3 | wireType; }
    template <class F>
    Msg& Write(F f) {
        // The sink appends to what bytes already holds. The coded stream buffers its output and
        // hands it over when it is destroyed at the end of this function, so bytes is complete
        // once a call returns and the next call in a chain can go on from there.
        StringOutputStream sink(&bytes);
        CodedOutputStream out(&sink);
        f(out);
        return *this;
    }
};

// Unknown fields of every skippable wire type, including a nested message.
Msg Unknowns(int from) {
    Msg nested;
    nested.Int(1, 7).Bytes(2, "x");
    Msg m;
    // Uses four field numbers in a row, starting at from: 20 gives 20 to 23. Callers must pick a
    // range that is free in the record they add it to, or the fields would be read as known ones.
    m.Varint(from, 123456789012ull).Fixed64(from + 1, 42).Sub(from + 2, nested).Fixed32(from + 3, 9);
    return m;
}

TEST(DataBuilder, HandMadeAssetReadsBackFieldByField) {
    Msg impressionDefaults;  // no fields 3 and 4: minCount and maxCount read as 1
    impressionDefaults.Varint(1, 1).Int(2, 4);
    Msg impressionFull;
    impressionFull.Varint(1, 0).Int(2, 2).Int(3, -1).Int(4, 5).Int(5, 3).Int(6, 26);

    Msg entity;
    entity.Int(1, 4).Int(2, 14).Varint(3, 1).Bytes(4, R"({"c":1,"f":7})").Raw(Unknowns(20).bytes);
    Msg panelOnly;
    panelOnly.Int(1, 0).Int(2, 1);
    // The first cell holds two entities and the second one, so the checks can tell cells from
    // entities and see that the order on the wire is kept.
    Msg cell1, cell2;
    cell1.Sub(1, panelOnly).Sub(1, entity);
    cell2.Sub(1, panelOnly);

    Msg level;
    level.Bytes(1, "Level_1")
        .Int(20, 25)
        .Packed(23, {100, 200, 300})
        .Int(38, 3)
        .Int(38, -4)  // repeated, one varint per element, a negative one
        .Packed(40, {1, 2, 3})
        .Int(40, 4)      // the same field again, repeated: appended
        .Packed(80, {})  // present but empty
        .Raw(Unknowns(500).bytes)
        .Varint(43, 2)  // any non-zero varint is true
        .Int(105, -5)   // ten-byte two's complement on the wire
        .Sub(95, impressionDefaults)
        .Sub(95, impressionFull)
        .Bytes(235, "ann")
        .Int(306, 2147483647)
        .Sub(400, cell1)
        .Sub(400, cell2)
        .Sub(401, Msg().Bytes(1, R"({"i":0,"c":4,"x":3})"))
        .Sub(402, Msg().Int(1, 17).Int(3, 5000))
        .Sub(402, Msg().Int(2, 3).Int(3, 9))
        .Sub(999, Msg().Sub(400, cell1));  // an unknown record field: skipped whole
    // A level with nothing but a key, to show what its optional lists look like when they are
    // absent.
    Msg bare;
    bare.Bytes(1, "Level_2");

    Msg theme;
    theme.Bytes(1, "T").Bytes(2, "theme01").Bytes(3, "Frost").Varint(4, 1).Int(5, 6).Int(6, 7).Int(7, 8);
    // Unknown fields stand between the two levels: elements of a repeated field need not be
    // adjacent, and both must land in the same list.
    theme.Sub(8, level).Raw(Unknowns(30).bytes).Sub(8, bare);
    theme.Sub(9, Msg().Bytes(1, "E1").Int(2, 1).Bytes(3, "2").Int(4, 3).Int(5, 4));
    Msg root;
    root.Sub(1, Msg().Bytes(1, "GameData")).Raw(Unknowns(10).bytes).Sub(2, theme);

    auto r = DataBuilder::ReadRoot(root.Data());
    ASSERT_TRUE(r->gameData);
    EXPECT_EQ(r->gameData->key, "GameData");
    ASSERT_EQ(r->ThemeCount(), 1);
    const Data::Theme& t = *(*r->themes)[0];
    EXPECT_EQ(t.key, "T");
    EXPECT_EQ(t.id, "theme01");
    EXPECT_EQ(t.name, "Frost");
    EXPECT_TRUE(t.isHardcore);
    EXPECT_EQ(t.requireStarCount, 6);
    EXPECT_EQ(t.requireCoinCount, 7);
    EXPECT_EQ(t.rewardCoin, 8);
    ASSERT_EQ(t.EpisodeCount(), 1);
    const Data::Episode& e = *(*t.episodes)[0];
    EXPECT_EQ(e.key, "E1");
    EXPECT_EQ(e.Index, 1);
    EXPECT_EQ(e.count, "2");
    EXPECT_EQ(e.requireStarCount, 3);
    EXPECT_EQ(e.rewardCoin, 4);

    ASSERT_EQ(t.LevelCount(), 2);
    const Data::Level& l = *(*t.levels)[0];
    EXPECT_EQ(l.key, "Level_1");
    EXPECT_EQ(l.allowedMoves, 25);
    EXPECT_EQ(l.scoreToReach, (std::vector<int>{100, 200, 300}));
    // Two separate tags with one value each give the same kind of list as a packed field.
    EXPECT_EQ(l.sinkerGoal, (std::vector<int>{3, -4}));
    // The packed 1, 2, 3 and the single 4 after it join into one list; the later field does not
    // replace the earlier.
    EXPECT_EQ(l.easyProbability, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(l.defaultSpawnColumn.has_value());
    EXPECT_TRUE(l.defaultSpawnColumn->empty());
    EXPECT_FALSE(l.normalProbability.has_value());
    EXPECT_TRUE(l.moveBombEnable);
    EXPECT_EQ(l.difficulty, -5);
    EXPECT_EQ(l.author, "ann");
    EXPECT_EQ(l.normalToEasyFailCount, 2147483647);
    EXPECT_EQ(l.hardToNormalFailCount, 0);
    ASSERT_TRUE(l.blockerInfos.has_value());
    EXPECT_EQ(*l.blockerInfos,
              (std::vector<Data::ImpressionInfo>{{true, 4, 1, 1, 0, 0}, {false, 2, -1, 5, 3, 26}}));
    ASSERT_TRUE(l.boardDatas.has_value());
    ASSERT_EQ(l.boardDatas->size(), 2u);
    EXPECT_EQ(
        (*l.boardDatas)[0].entityDatas,
        (std::vector<Data::EntityData>{{0, 1, false, std::nullopt}, {4, 14, true, R"({"c":1,"f":7})"}}));
    EXPECT_EQ((*l.boardDatas)[1].entityDatas, (std::vector<Data::EntityData>{{0, 1, false, std::nullopt}}));
    EXPECT_EQ(l.prePieceDatas, (std::vector<Data::PresetData>{{R"({"i":0,"c":4,"x":3})"}}));
    EXPECT_EQ(l.missionDatas, (std::vector<Data::MissionData>{{17, 0, 5000}, {0, 3, 9}}));
    EXPECT_FALSE(l.specialCreatorInfos.has_value());

    const Data::Level& b = *(*t.levels)[1];
    EXPECT_EQ(b.key, "Level_2");
    EXPECT_FALSE(b.defaultSpawnColumn.has_value()) << "absent stays none, unlike present but empty";
    EXPECT_FALSE(b.boardDatas.has_value());
}

TEST(DataBuilder, LaterScalarWinsAndGameDataIsReadIntoOneRecord) {
    Msg root;
    // Field 1 appears twice but is not a list, so both messages are read into one game data record
    // and the later key stays.
    root.Sub(1, Msg().Bytes(1, "first")).Sub(1, Msg().Bytes(1, "second"));
    root.Sub(2, Msg().Bytes(1, "A").Bytes(1, "B").Int(5, 1).Int(5, 2));
    auto r = DataBuilder::ReadRoot(root.Data());
    EXPECT_EQ(r->gameData->key, "second");
    EXPECT_EQ((*r->themes)[0]->key, "B");
    EXPECT_EQ((*r->themes)[0]->requireStarCount, 2);

    // Reading into a given root fills its existing game data record.
    auto existing = std::make_shared<Data::Root>();
    existing->gameData = std::make_shared<Data::GameData>();
    // The address is noted before reading, to prove below that the record was filled in place and
    // not exchanged for a new one.
    auto* record = existing->gameData.get();
    auto bytes = Msg().Sub(1, Msg().Bytes(1, "k")).Data();
    ProtoReader reader(bytes);
    DataBuilder builder;
    auto same = builder.Deserialize(DataBuilder::GetKey<Data::Root>(), existing, reader);
    EXPECT_EQ(same, existing);
    EXPECT_EQ(existing->gameData.get(), record);
    EXPECT_EQ(record->key, "k");
}

TEST(DataBuilder, EmptyMessageGivesDefaults) {
    Msg level;
    // A sub-message of length 0 still counts as an element, so the list gets one entry made of
    // defaults.
    level.Sub(95, Msg());
    Msg root;
    root.Sub(2, Msg().Sub(8, level));
    auto r = DataBuilder::ReadRoot(root.Data());
    const auto& l = *(*(*r->themes)[0]->levels)[0];
    EXPECT_FALSE(l.key.has_value());
    EXPECT_EQ(*l.blockerInfos, (std::vector<Data::ImpressionInfo>{{}}));
    EXPECT_EQ((*l.blockerInfos)[0].minCount, 1);
    // No bytes at all is a valid root, just one without game data.
    EXPECT_FALSE(DataBuilder::ReadRoot({})->gameData);
}

// A record type is looked up by its name and gives an index, or -1 when there is none. Deserialize
// takes that index next to the C++ type, and the two must agree.
TEST(DataBuilder, RecordTypeTable) {
    EXPECT_EQ(DataBuilder::GetKeyImpl("Data.BoardData"), 0);
    EXPECT_EQ(DataBuilder::GetKeyImpl("Data.Level"), 6);
    EXPECT_EQ(DataBuilder::GetKeyImpl("Data.Theme"), 10);
    EXPECT_EQ(DataBuilder::GetKeyImpl("Data.Nothing"), -1);
    EXPECT_EQ(DataBuilder::GetKey<Data::Root>(), 9);
    EXPECT_EQ(DataBuilder::GetKey<int>(), -1);

    auto bytes = Msg().Int(1, 3).Data();
    DataBuilder builder;
    ProtoReader unknown(bytes);
    // The same bytes are tried with three indexes, each with its own reader: 11 names no record
    // and gives null, 5 doesn't fit MissionData and throws, and 7 fits and reads missionIndex 3.
    EXPECT_EQ(builder.Deserialize<Data::MissionData>(11, nullptr, unknown), nullptr);
    ProtoReader wrong(bytes);
    EXPECT_THROW(builder.Deserialize<Data::MissionData>(5, nullptr, wrong), std::invalid_argument);
    ProtoReader right(bytes);
    EXPECT_EQ(builder.Deserialize<Data::MissionData>(7, nullptr, right)->missionIndex, 3);
}

struct MalformedCase {
    const char* name;
    std::string bytes;
    const char* message;  // part of the reader's error
};

// Appends one character at a time, so zero bytes are kept; a string literal taken as a C string
// would end at the first one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

TEST(DataBuilder, MalformedAssetsAreRefusedWithTheirReason) {
    // A valid field to put in front of a broken one, so that the error comes up after the reader
    // has already accepted part of the sub-message.
    const std::string theme = Msg().Bytes(1, "T").bytes;
    const std::vector<MalformedCase> cases = {
        {"start group", Bytes({0x0B, 0x0C}), "group"},
        {"end group", Bytes({0x0C}), "group"},
        {"wire type 6", Bytes({0x1E, 0x00}), "invalid wire type"},
        {"known field, wire type 7", Bytes({0x0F}), "Data.Root.gameData (field 1) has wire type invalid"},
        {"truncated tag", Bytes({0x80}), "malformed field header"},
        {"tag zero", Bytes({0x00}), "malformed field header"},
        {"field number zero", Bytes({0x02, 0x00}), "field number 0"},
        {"truncated varint", Bytes({0x18, 0x80, 0x80}), "truncated varint"},
        {"length past the end", Bytes({0x12, 0x05, 0x0A}), "runs past the end"},
        {"huge length", Bytes({0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "runs past the end"},
        {"string as varint", Msg().Sub(2, Msg().Int(1, 5)).bytes,
         "Data.Theme.key (field 1) has wire type varint"},
        {"int as string", Msg().Sub(2, Msg().Bytes(5, "x")).bytes, "Data.Theme.requireStarCount"},
        {"records as varint", Msg().Int(2, 1).bytes, "Data.Root.themes"},
        {"ints as fixed32", Msg().Sub(2, Msg().Sub(8, Msg().Fixed32(23, 1))).bytes,
         "Data.Level.scoreToReach"},
        {"sub-message truncated inside", Msg().Sub(2, Msg().Raw(theme).Raw(Bytes({0x28}))).bytes,
         "truncated varint"},
        {"packed varint cut by its length", Msg().Sub(2, Msg().Sub(8, Msg().Bytes(23, Bytes({0x80})))).bytes,
         "truncated varint"},
        {"fixed64 cut short", Bytes({0x39, 1, 2, 3}), "truncated fixed64"},
        {"a flood of empty levels",
         Msg()
             .Sub(2, Msg().Raw([] {
                 std::string levels;
                 // Two bytes make one empty level, its tag and length 0, so 400,000 bytes of input
                 // ask for 200,000 level records. Each is well formed by itself; it is the memory
                 // they need together that is refused.
                 for (int i = 0; i < 200000; ++i) levels += Bytes({0x42, 0x00});
                 return levels;
             }()))
             .bytes,
         "more memory than any real asset needs"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> data(c.bytes.begin(), c.bytes.end());
        // Reading through without an error fails the case, and so does a different exception,
        // which leaves the loop and ends the test. The message is searched for a part, since the
        // full text also carries details such as field names.
        try {
            DataBuilder::ReadRoot(data);
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const DataFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
