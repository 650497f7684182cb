// The cell records both ways: cell state -> board entries -> cell state, through the codecs the
// board itself reads.
#include <gtest/gtest.h>

#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "leveldata/ExtraData.h"
#include "obstacles/ConveyorControl.h"
#include "obstacles/MagicScrollPanel.h"
#include "obstacles/SwitchPanel.h"
#include "obstacles/TrailerPiece.h"
#include "support/LevelData.h"

namespace {

// Returns the first entry of the layer, or null when the cell has none. The pointer goes into the
// caller's vector, so with a temporary from ToEntries it may be used only within the same
// expression.
const Data::EntityData* Layer(const std::vector<Data::EntityData>& entries, int layer) {
    for (const auto& e : entries)
        if (e.layer == layer) return &e;
    return nullptr;
}

// Cells count from the bottom row and entries from the top row, while the column stays the same.
// Cell 9 is row 1, column 0, so its entry is (8 - 1) * 9 + 0 = 63. The mapping is its own inverse,
// and the centre, 40, maps to itself.
TEST(LECellRecords, CellsMapToEntriesTopRowFirst) {
    const std::pair<int, int> cases[] = {{0, 72}, {8, 80}, {72, 0}, {80, 8}, {40, 40}, {9, 63}};
    for (auto [cell, entry] : cases) {
        EXPECT_EQ(LECell::EntryOf(cell), entry) << "cell " << cell;
        EXPECT_EQ(LECell::CellOfEntry(entry), cell) << "entry " << entry;
    }
    // A board written from cells lands each cell at its entry.
    auto level = support::MakeLevel("Level_0001");
    // The four corners get different panels, so a board flipped or mirrored in either direction
    // would fail.
    std::vector<LECellState> cells(81);
    cells[0].panelIndex = 6;
    cells[8].panelIndex = 7;
    cells[72].panelIndex = 26;
    cells[80].panelIndex = 68;
    LEHelper::WriteBoard(cells, *level);
    EXPECT_EQ((*(*level->boardDatas)[72].entityDatas)[0].index, 6);
    EXPECT_EQ((*(*level->boardDatas)[80].entityDatas)[0].index, 7);
    EXPECT_EQ((*(*level->boardDatas)[0].entityDatas)[0].index, 26);
    EXPECT_EQ((*(*level->boardDatas)[8].entityDatas)[0].index, 68);
    std::string error;
    auto back = LEHelper::ReadBoard(*level, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ((*back)[0].panelIndex, 6);
    EXPECT_EQ((*back)[80].panelIndex, 68);
}

// The layers are 0 panel, 1 conveyor, 2 shade, 3 portal, 4 piece and 5 cage. A layer gets an entry
// only when the cell uses it, so an entry's place in the list says nothing about its layer.
TEST(LECellRecords, EntriesPerLayer) {
    Data::Level level;
    level.defaultFallBackTime = 9;
    LECellState cell;
    // A plain cell: a panel entry then a piece entry, no info member.
    auto entries = cell.ToEntries(level);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].layer, 0);
    EXPECT_EQ(*entries[0].param, R"({"s":-1,"c":0})");
    EXPECT_EQ(entries[1].layer, 4);
    EXPECT_TRUE(entries[1].startPiece);
    EXPECT_FALSE(ExtraData::Parse(*entries[1].param).info) << "no empty info";

    // A time bomb takes the level's counter when it has none of its own.
    cell.pieceIndex = 14;
    EXPECT_EQ(ExtraDataWithFallbackTime::Parse(*Layer(cell.ToEntries(level), 4)->param).fallbackTime, 9);
    // The cell's own counter wins over the level's 9.
    cell.fallbackTime = 5;
    EXPECT_EQ(ExtraDataWithFallbackTime::Parse(*Layer(cell.ToEntries(level), 4)->param).fallbackTime, 5);

    // Two layers of shade: strength 1, no colour, no info.
    cell = LECellState();
    cell.backlayers = 1;
    EXPECT_EQ(*Layer(cell.ToEntries(level), 2)->param, R"({"s":1,"c":-1})");

    // A portal end carries -1 for what it does not read.
    cell.portalType = 2;
    cell.portalIndex = 3;
    EXPECT_EQ(*Layer(cell.ToEntries(level), 3)->param, R"({"s":-1,"c":-1,"pt":2,"pi":3})");

    // A conveyor, a cage.
    cell.conveyorInfo = R"({"t":0,"i":0,"o":2,"it":0,"pi":0})";
    cell.cageIndex = 2;
    cell.cageStrength = 2;
    entries = cell.ToEntries(level);
    // The conveyor text is carried unchanged as the info of the entry, including its zero values.
    EXPECT_EQ(ExtraData::Parse(*Layer(entries, 1)->param).info, cell.conveyorInfo);
    EXPECT_EQ(*Layer(entries, 5)->param, R"({"s":2,"c":-1})");
    EXPECT_EQ(Layer(entries, 5)->index, 2);

    // A panel that holds no piece writes no piece entry.
    cell = LECellState();
    cell.panelIndex = 1;
    // A default cell does write a piece entry, as seen at the start of this test, so it is the
    // panel that suppresses it here.
    EXPECT_EQ(Layer(cell.ToEntries(level), 4), nullptr);

    // A switch: its info in the names the board reads.
    cell = LECellState();
    cell.panelIndex = 31;
    SwitchPanel::Info info;
    info.GroupIndex = 1;
    info.Index = 2;
    cell.panelInfo = info.ToText();
    // The info object's GroupIndex and Index become "gi" and "i"; the cell itself only holds the
    // finished text.
    EXPECT_EQ(ExtraData::Parse(*Layer(cell.ToEntries(level), 0)->param).info, std::string(R"({"gi":1,"i":2})"));
}

// The cell keeps scroll info in a field of its own, but the board expects it in the panel entry.
// Writing must therefore put it there, and reading must bring it back to the scroll field.
TEST(LECellRecords, ScrollInfoIsThePanelsInfo) {
    Data::Level level;
    LECellState cell;
    cell.panelIndex = 65;
    MagicScrollPanel::Info info;
    info.type = MagicScrollPanel::TYPE::END;
    info.Dir = MagicScrollPanel::DIRECTION::UP;
    cell.magicScrollInfo = info.ToText();
    const auto entries = cell.ToEntries(level);
    const auto written = ExtraData::Parse(*entries[0].param).info;
    ASSERT_TRUE(written);
    // The board reads it back from the panel entry.
    const auto read = MagicScrollPanel::Info::Parse(*written);
    EXPECT_EQ(read.type, MagicScrollPanel::TYPE::END);
    EXPECT_EQ(read.Dir, MagicScrollPanel::DIRECTION::UP);

    Data::BoardData board;
    board.entityDatas = entries;
    std::string error;
    auto back = LECellState::FromEntries(board, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->magicScrollInfo, cell.magicScrollInfo);
    // The text must not turn up in the general panel info as well, or the cell would no longer
    // equal the one that was written.
    EXPECT_TRUE(back->panelInfo.empty());
}

// The panel and the piece both store "s" and "c", each in its own entry. The cell needs separate
// fields for them, since a shared one would turn the red panel blue or the blue piece red.
TEST(LECellRecords, PanelAndPieceKeepTheirOwnStrengthAndColour) {
    // A blue piece on a red colour changer: both survive a load and a save.
    Data::BoardData board;
    board.entityDatas = std::vector<Data::EntityData>{{0, 27, false, std::string(R"({"s":1,"c":1})")},
                                                      {4, 0, true, std::string(R"({"s":2,"c":4})")}};
    std::string error;
    auto cell = LECellState::FromEntries(board, error);
    ASSERT_TRUE(cell) << error;
    EXPECT_EQ(cell->colorIndex, 1);
    EXPECT_EQ(cell->pieceColor, 4);
    EXPECT_EQ(cell->pStrength, 1);
    EXPECT_EQ(cell->pieceStrength, 2);
    // Compares whole entries, so the parameter text has to match too, down to the order of its
    // members and the absence of an empty info. An empty level will do, because no counter is
    // taken from it.
    EXPECT_EQ(cell->ToEntries(Data::Level()), *board.entityDatas);
}

// A field that is lost on the way comes back with its default, so most values here are chosen to
// differ from a plain cell's. The whole state is compared at the end.
TEST(LECellRecords, EveryLayerReadsBack) {
    Data::Level level;
    LECellState cell;
    cell.panelIndex = 31;
    cell.pStrength = 1;
    cell.colorIndex = 3;
    cell.panelInfo = R"({"gi":2,"i":3})";
    cell.pieceIndex = 14;
    cell.pieceStrength = 1;
    cell.pieceColor = 2;
    cell.fallbackTime = 7;
    // A plain cell writes true here, so false shows that the flag is really stored.
    cell.startPiece = false;
    cell.conveyorInfo = R"({"t":1,"i":0,"o":2,"it":0,"pi":0})";
    cell.backlayers = 0;
    cell.portalType = 1;
    cell.portalIndex = 4;
    cell.cageIndex = 1;
    cell.cageStrength = 2;
    Data::BoardData board;
    board.entityDatas = cell.ToEntries(level);
    std::string error;
    auto back = LECellState::FromEntries(board, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, cell);
}

// Covers text that is not JSON, an info that is broken inside a readable parameter, a value of the
// wrong type and a layer that does not exist. Reading refuses the whole board for one bad entry.
TEST(LECellRecords, MalformedEntriesAreRefusedWithTheirCell) {
    const std::pair<Data::EntityData, const char*> cases[] = {
        {{0, 0, false, std::string("{not json")}, "cannot be read"},
        {{0, 31, false, std::string(R"({"s":1,"c":0,"p":"[1,2"})")}, "is not a JSON object"},
        {{4, 0, true, std::string(R"({"s":"one"})")}, "cannot be read"},
        {{9, 0, false, std::string("{}")}, "unknown layer 9"},
    };
    for (const auto& [entry, why] : cases) {
        // A fresh level for each case, so the appended entry is the only fault on the board.
        auto level = support::MakeLevel("Level_0001");
        (*level->boardDatas)[LECell::EntryOf(10)].entityDatas->push_back(entry);
        std::string error;
        EXPECT_FALSE(LEHelper::ReadBoard(*level, error));
        // The message names the cell as the editor counts it, 10, and not its entry, 64.
        EXPECT_NE(error.find("cell 10"), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

// Markers are stored as x, y pairs in one flat list, so {3, 0, 5, 0} marks cells 3 and 5, and cell
// 80 becomes 8, 8.
TEST(LECellRecords, MarkersAreTheLevelsPairs) {
    auto level = support::MakeLevel("Level_0001");
    level->sinkerGoal = std::vector<int>{3, 0, 5, 0};
    std::string error;
    auto cells = LEHelper::ReadBoard(*level, error);
    ASSERT_TRUE(cells) << error;
    EXPECT_TRUE((*cells)[3].hasTreaserGoal);
    EXPECT_TRUE((*cells)[5].hasTreaserGoal);
    // The pairs keep their order, a new marker follows, a removed one goes.
    (*cells)[3].hasTreaserGoal = false;
    (*cells)[0].hasTreaserGoal = true;
    (*cells)[80].hasPenguinSpawn = true;
    LEHelper::WriteBoard(*cells, *level);
    // In cell order 0, 0 would come first. The pair that was already in the list keeps its place
    // and the new one is added after it.
    EXPECT_EQ(level->sinkerGoal, (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(level->climberSpawn, (std::vector<int>{8, 8}));
    // An absent list stays absent while no cell has the marker.
    auto plain = support::MakeLevel("Level_0002");
    LEHelper::WriteBoard(std::vector<LECellState>(81), *plain);
    EXPECT_FALSE(plain->sinkerGoal);
    EXPECT_FALSE(plain->climberSpawn);
}

// The last argument tells whether the toggles were edited. Without an edit the level's own list
// comes back unchanged, and an absent list stays absent.
TEST(LECellRecords, SpawnColumnsFollowTheToggles) {
    const Data::OptInts none;
    const Data::OptInts some = std::vector<int>{2, 6};
    EXPECT_EQ(LEHelper::SpawnToggles(some), (std::array<bool, 9>{false, false, true, false, false, false, true}));
    EXPECT_EQ(LEHelper::SpawnColumns(none, LEHelper::SpawnToggles(none), false), none);
    EXPECT_EQ(LEHelper::SpawnColumns(some, LEHelper::SpawnToggles(some), false), some);
    std::array<bool, 9> on = LEHelper::SpawnToggles(some);
    on[4] = true;
    // After an edit the list is rebuilt from the toggles in column order, so 4 lands between 2 and
    // 6.
    EXPECT_EQ(LEHelper::SpawnColumns(some, on, true), (std::vector<int>{2, 4, 6}));
    // An edit that leaves every toggle off gives an empty list, which is not the same as an absent
    // one.
    EXPECT_EQ(LEHelper::SpawnColumns(none, std::array<bool, 9>{}, true), std::vector<int>{});
}

}  // namespace
