// What a drawn belt, plate or switch group becomes in the level data, and levelc's expansion of the
// drawings in a level source.
#include "leveldata/MechanismDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leveldata/LevelCompiler.h"
#include "leveldata/LevelJson.h"
#include "support/LevelData.h"

namespace {

namespace draw = Data::MechanismDrawing;
namespace fs = std::filesystem;
using engine::json::Json;

// "t i o it pi" of each cell.
std::vector<std::string> Infos(const std::vector<draw::BeltCell>& cells) {
    // The info text is parsed and rebuilt, so the comparison does not depend on the order of its
    // members.
    std::vector<std::string> out;
    for (const auto& c : cells) {
        const Json j = Json::parse(c.info);
        out.push_back(std::to_string(j["t"].get<int>()) + " " + std::to_string(j["i"].get<int>()) + " " +
                      std::to_string(j["o"].get<int>()) + " " + std::to_string(j["it"].get<int>()) + " " +
                      std::to_string(j["pi"].get<int>()));
    }
    return out;
}

// A row either lists infos or gives a part of the error text, never both; empty infos select the
// refusal branch of the test.
struct BeltCase {
    const char* name;
    std::vector<Point> path;
    std::vector<std::string> infos;  // empty: refused
    const char* error;
};

class DrawBeltTest : public ::testing::TestWithParam<BeltCase> {};

TEST_P(DrawBeltTest, CellsGetTheirRoleAndSides) {
    const BeltCase& c = GetParam();
    std::string error;
    // 4 and 5 are the portal numbers of entrance and exit. They come back as pi in the first and
    // last cell of an open belt; a closed one has neither end and gets 0 throughout.
    auto cells = draw::DrawBelt(c.path, 4, 5, error);
    if (c.infos.empty()) {
        EXPECT_FALSE(cells);
        // A part of the message is enough, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(cells) << error;
    // In OpenWithACorner, cell (1, 0) is entered from the left and left upwards, giving 1 0 3 0 0.
    // The end cells have one neighbour each, so their outer side lies opposite it: the first is
    // entered at 0 and left at 2, the last entered at 1 and left at 3.
    EXPECT_EQ(Infos(*cells), c.infos);
}

// Sides: 0 left, 1 down, 2 right, 3 up; roles: 0 entrance, 1 middle, 2 exit.
INSTANTIATE_TEST_SUITE_P(
    Drawing, DrawBeltTest,
    ::testing::Values(
        BeltCase{"OpenWithACorner", {{0, 0}, {1, 0}, {1, 1}}, {"0 0 2 0 4", "1 0 3 0 0", "2 1 3 0 5"}, ""},
        // The last cell lies on the entry side of the first: a loop, numbers dropped.
        BeltCase{"Closed",
                 {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}},
                 {"1 0 2 0 0", "1 0 3 0 0", "1 1 0 0 0", "1 2 0 0 0", "1 2 1 0 0", "1 3 2 0 0"},
                 ""},
        BeltCase{"OneCell", {{0, 0}}, {}, "at least two"},
        BeltCase{"AGap", {{0, 0}, {2, 0}}, {}, "is not next to"},
        BeltCase{"TwiceOnTheBelt", {{0, 0}, {1, 0}, {0, 0}}, {}, "twice"},
        BeltCase{"OffTheBoard", {{8, 0}, {9, 0}}, {}, "off the board"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawPlate, EachQuarterTurnsTheBeltOneSide) {
    for (bool clockwise : {true, false}) {
        const auto cells = draw::DrawPlate({3, 3}, clockwise);
        ASSERT_EQ(cells.size(), 4u);
        for (const auto& c : cells) {
            const Json j = Json::parse(c.info);
            const int in = j["i"], out = j["o"];
            EXPECT_EQ(j["t"], 1);
            EXPECT_EQ(j["it"], clockwise ? 1 : 2);
            // Sides run from 0 to 3 and wrap. Clockwise, the exit is one step on from the entry,
            // so in 3 gives out (3 + 1) % 4 = 0; the other way round, the entry is one step on
            // from the exit.
            EXPECT_EQ(clockwise ? out : in, ((clockwise ? in : out) + 1) % 4) << c.info;
        }
    }
}

// Builds a small source set of one theme, one episode and one level, and puts the drawings on that
// level as an author would.
class LevelSourceDrawingTest : public support::LevelDataTest {
  protected:
    // A one-level set whose level carries the given drawings.
    tools::CompiledSet Compile(const Json& drawings) {
        const fs::path base = dir.Path() / "levels" / "MASTER";
        auto write = [](const fs::path& file, const Json& j) { support::WriteFile(file, j.dump(2)); };
        write(base / "root.json", Json::parse(R"({"gameData":{"key":"GameData"},"themes":["theme01"]})"));
        write(base / "theme01" / "theme.json", Json::parse(R"({"key":"Theme_1","id":"theme01","name":"First",
            "levels":["level01.json"],"episodes":["e1.json"]})"));
        write(base / "theme01" / "e1.json", Json::parse(R"({"key":"Episode_1","count":"1"})"));
        Json level = Data::LevelJson::ToJson(*support::MakeLevel("Level_1"));
        // Each drawing list becomes a member of the level object beside its usual fields, and
        // replaces a member of the same name.
        for (const auto& [member, value] : drawings.items()) level[member] = value;
        write(base / "theme01" / "level01.json", level);
        return tools::LevelCompiler::Load(base);
    }
    // Returns the first entry on the layer, or null if the cell has none. The pointer reaches into
    // level, so the CompiledSet must stay alive while it is used.
    static const Data::EntityData* Entry(const Data::Level& level, Point pt, int layer) {
        // Rows are stored from the top: (0, 0) is index 72 and (8, 8) is index 8.
        for (const auto& e : *(*level.boardDatas)[static_cast<size_t>((8 - pt.y) * 9 + pt.x)].entityDatas)
            if (e.layer == layer) return &e;
        return nullptr;
    }
};

TEST_F(LevelSourceDrawingTest, BeltsPlatesAndSwitchGroupsBecomeCellEntries) {
    auto set = Compile(Json::parse(R"({
        "belts": [{"cells": [[0, 0], [1, 0], [2, 0]], "entryPortal": 1, "exitPortal": 1}],
        "plates": [{"corner": [4, 4], "clockwise": false}],
        "switchGroups": [{"group": 3, "cells": [[7, 7], [8, 8]]}]})"));
    ASSERT_TRUE(set.Ok()) << (set.issues.empty() ? "" : set.issues[0].Text());
    const Data::Level& level = *(*(*set.root->themes)[0]->levels)[0];
    const Data::EntityData* entrance = Entry(level, {0, 0}, 1);
    ASSERT_NE(entrance, nullptr);
    // The first cell is the entrance: in at side 0, out at side 2 towards (1, 0), with entryPortal
    // 1 as pi.
    EXPECT_EQ(*entrance->param, draw::EntryParam(R"({"t":0,"i":0,"o":2,"it":0,"pi":1})"));
    // A plate spreads right and up from its corner, so corner (4, 4) reaches (5, 5).
    EXPECT_NE(Entry(level, {5, 5}, 1), nullptr);
    const Data::EntityData* second = Entry(level, {8, 8}, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 31);
    // gi is the group number from the drawing and i the cell's place in its list, counted from 0,
    // so the second cell has 1.
    EXPECT_EQ(*second->param, draw::EntryParam(R"({"gi":3,"i":1})", 1, 0));
    // The belt ends at (2, 0), and the cell after it must stay without a belt entry.
    EXPECT_EQ(Entry(level, {3, 0}, 1), nullptr);
}

TEST_F(LevelSourceDrawingTest, ABadDrawingNamesTheLevelAndTheDrawing) {
    auto set = Compile(Json::parse(R"({"belts": [{"cells": [[0, 0], [2, 0]]}],
                                       "switchGroups": [{"group": 1, "cells": [[9, 0]]}]})"));
    // The gap in the belt does not keep the switch group from being checked, so both are reported,
    // in this order. An x of 9 is one past the last column.
    ASSERT_EQ(set.issues.size(), 2u);
    EXPECT_NE(set.issues[0].Text().find("belts[0]: cell [2,0] is not next to [0,0]"), std::string::npos)
        << set.issues[0].Text();
    EXPECT_NE(set.issues[1].Text().find("switchGroups[0].cells: cell [9,0] is not [x, y] on the board"),
              std::string::npos)
        << set.issues[1].Text();
}

}  // namespace
