// Painting on the editor's cells in scripted sessions: the 81 cells on a canvas, palette tools made
// here, the pointer, wheel and keys played through input scripts as a designer would.
#include <gtest/gtest.h>

#include <sstream>

#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "editor/LEItem.h"
#include "editor/LevelEditorSceneHandler.h"
#include "engine/ui/Image.h"
#include "support/LevelData.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "obstacles/BurstCakePanel.h"
#include "obstacles/ConveyorControl.h"
#include "obstacles/MagicScrollPanel.h"
#include "obstacles/TrailerPiece.h"
#include "engine/ui/UiFixture.h"

namespace {

using TYPE = LEItem::TYPE;

struct CellsFixture : ::testing::Test {
    floe_test::UiFixture ui;
    std::vector<LECell*> cells;
    std::vector<engine::Ref<engine::GameObject>> tools;

    CellsFixture() {
        LEHelper::Reset();
        auto* board = ui.Rect("Board", {0, -100}, {600, 600});
        for (int k = 0; k < 81; ++k) {
            LECell* cell = LECell::Create(&board->gameObject(), k);
            cell->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {
                (k % 9 - 4) * 66.6f, (k / 9 - 4) * 66.6f};
            cells.push_back(cell);
        }
        LEHelper::Cells = cells;
        ui.Layout();
        ui.t.Frames(1);
    }
    ~CellsFixture() override { LEHelper::Reset(); }

    LEItem* Tool(TYPE type, int index, int strength = -1, int color = -1) {
        auto go = engine::GameObject::Create("Tool_" + std::to_string(tools.size()));
        tools.push_back(go);
        auto* tool = go->AddComponent<LEItem>();
        tool->type = type;
        tool->index = index;
        tool->strength = static_cast<LEItem::STRENGTH>(strength);
        tool->color = static_cast<LEItem::COLOR>(color);
        tool->SetIcon(LEImage{"obj_star_s"});
        return tool;
    }
    LEItem* Use(LEItem* tool) {
        LEHelper::CurrentItem = tool;
        return tool;
    }

    // Plays a script to its end.
    void Play(const std::string& text) {
        auto script = engine::InputScript::Parse(text, "test");
        ASSERT_TRUE(script);
        script->Play();
        for (int i = 0; i < 600 && engine::InputScript::Playing(); ++i) ui.t.Frames(1);
        ui.t.Frames(2);
    }
    // A drag with the primary button over the cells, one cell a frame.
    void Drag(const std::vector<int>& path) {
        std::ostringstream s;
        s << "1 down Cell_" << path.front() << "\n";
        for (size_t i = 1; i < path.size(); ++i) s << "+1 move Cell_" << path[i] << "\n";
        s << "+1 up Cell_" << path.back() << "\n";
        Play(s.str());
    }
    void Click(int k) { Play("1 click Cell_" + std::to_string(k) + "\n"); }
    engine::Vector2 At(int k) {
        engine::Vector2 p;
        EXPECT_TRUE(engine::Input::ScreenPointOf(cells[static_cast<size_t>(k)]->gameObject(), &p));
        return p;
    }
    std::string Point(int k) {
        const auto p = At(k);
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    // The secondary button held over a cell for a few frames.
    void Erase(int k, const std::string& keys = "") {
        Play("1 move " + Point(k) + "\n" + (keys.empty() ? "" : "+1 keydown " + keys + "\n") + "+1 down " + Point(k) +
             " 1\n+2 up " + Point(k) + " 1\n" + (keys.empty() ? "" : "+1 keyup " + keys + "\n"));
    }
    void Wheel(int k, int steps, const std::string& key = "") {
        Play("1 move " + Point(k) + "\n" + (key.empty() ? "" : "+1 keydown " + key + "\n") + "+1 wheel " +
             std::to_string(steps) + "\n" + (key.empty() ? "" : "+1 keyup " + key + "\n"));
    }
    LECell& C(int x, int y) { return *cells[static_cast<size_t>(x + 9 * y)]; }
    static ConveyorControl::Info Belt(const LECell& cell) { return ConveyorControl::ConvertToPanelInfo(cell.conveyorInfo); }
};

TEST_F(CellsFixture, PiecesOnlyGoWhereThePanelHoldsOne) {
    LEItem* empty = Tool(TYPE::PANEL, 1, 0);
    LEItem* shade = Tool(TYPE::SHADE, 0);
    shade->backlayers = LEItem::SHADED::TWO;
    Use(shade);
    Click(10);
    EXPECT_EQ(cells[10]->backlayers, 1);
    // EMPTY over a cell with a piece: the piece and the shade go.
    Use(empty);
    Click(10);
    EXPECT_EQ(cells[10]->panelIndex, 1);
    EXPECT_EQ(cells[10]->backlayers, -1);
    EXPECT_EQ(cells[10]->ToEntries(Data::Level()).size(), 1u);
    // A normal piece on EMPTY changes nothing.
    const LECellState before = *cells[10];
    Use(Tool(TYPE::PIECE, 0, 1, 3));
    Click(10);
    EXPECT_EQ(static_cast<LECellState&>(*cells[10]), before);
}

// The panel shares the colour of the piece painted on it. (An icing, panel 26, holds no piece, so
// the colour changer stands for the panels that do.)
TEST_F(CellsFixture, AColouredPieceRecoloursThePanelItStandsOn) {
    Use(Tool(TYPE::PANEL, 27, 1, 1));
    Click(20);
    EXPECT_EQ(cells[20]->panelIndex, 27);
    Use(Tool(TYPE::PIECE, 0, 1, 4));
    Click(20);
    EXPECT_EQ(cells[20]->colorIndex, 4);
    EXPECT_EQ(cells[20]->pieceColor, 4);
    EXPECT_EQ(*cells[20]->ToEntries(Data::Level())[0].param, R"({"s":1,"c":4})");
}

TEST_F(CellsFixture, CakesOnTheLastColumnOrRowLeaveBasic) {
    for (int index : {22, 33}) {
        Use(Tool(TYPE::PANEL, index, 3, 2));
        Click(8);   // column 8
        Click(76);  // row 8
        EXPECT_EQ(cells[8]->panelIndex, 0) << index;
        EXPECT_EQ(cells[76]->panelIndex, 0) << index;
    }
    // Inside the board the cell is the lower-left quarter of the group.
    Use(Tool(TYPE::PANEL, 22, 3, 2));
    Click(30);
    const int group[] = {30, 31, 39, 40};
    const char* corners[] = {"LB", "RB", "LU", "RU"};
    for (int q = 0; q < 4; ++q) {
        const auto info = BurstCakePanel::ParseInfo(cells[static_cast<size_t>(group[q])]->panelInfo);
        EXPECT_EQ(info.Type, corners[q]);
        EXPECT_EQ(info.groupIndexs, (std::vector<int>{30, 31, 39, 40}));
        EXPECT_EQ(cells[static_cast<size_t>(group[q])]->colorIndex, 2);
    }
    // Erasing any quarter erases the group.
    Erase(40);
    for (int k : group) EXPECT_EQ(cells[static_cast<size_t>(k)]->panelIndex, 0) << k;
}

TEST_F(CellsFixture, ErasingPanels) {
    Use(Tool(TYPE::PANEL, 1, 0));
    Click(5);
    LEItem* panels = Use(Tool(TYPE::PANEL, 6, 2));
    Erase(5);  // EMPTY stays
    EXPECT_EQ(cells[5]->panelIndex, 1);
    Erase(6);  // BASIC stays
    EXPECT_EQ(cells[6]->panelIndex, 0);
    EXPECT_EQ(cells[6]->pStrength, -1);
    cells[7]->panelIndex = 17;
    Erase(7);  // panel 17 leaves EMPTY
    EXPECT_EQ(cells[7]->panelIndex, 1);
    Use(panels);
    Click(4);
    EXPECT_EQ(cells[4]->panelIndex, 6);
    Erase(4);
    EXPECT_EQ(cells[4]->panelIndex, 0);
}

TEST_F(CellsFixture, ErasingAPieceWithShiftLeavesTheCellToTheDrop) {
    Use(Tool(TYPE::PIECE, 3, 1, 2));
    Click(12);
    Click(13);
    Erase(12);
    EXPECT_TRUE(cells[12]->startPiece);
    EXPECT_EQ(cells[12]->pieceIndex, 0);
    Erase(13, "LeftShift");
    EXPECT_FALSE(cells[13]->startPiece);
}

TEST_F(CellsFixture, AltWheelSetsTheTimeBombsCounter) {
    Use(Tool(TYPE::PIECE, 14, 1, 1));
    Click(40);
    Wheel(40, -1, "LeftAlt");
    EXPECT_EQ(cells[40]->FallbackTime(), 1);
    EXPECT_EQ(cells[40]->fallbackTimeLabel.get_if()->text, "1");
    EXPECT_TRUE(cells[40]->fallbackTimeLabel.get_if()->gameObject().activeSelf());
    Wheel(40, 1, "LeftAlt");
    Wheel(40, 1, "LeftAlt");
    EXPECT_EQ(cells[40]->FallbackTime(), 0);
    EXPECT_FALSE(cells[40]->fallbackTimeLabel.get_if()->gameObject().activeSelf());
    // The wheel alone turns a portal's number.
    LEItem* in = Use(Tool(TYPE::PORTAL, 0));
    in->portal = LEItem::PORTAL::IN;
    Click(41);
    Wheel(41, -1);
    Wheel(41, -1);
    EXPECT_EQ(cells[41]->PortalIndex(), 2);
    EXPECT_EQ(cells[41]->portalIndexLabel.get_if()->text, "2");
}

TEST_F(CellsFixture, ABeltTakesItsSidesFromTheDrag) {
    Use(Tool(TYPE::CONVEYOR, 0));
    Drag({0, 1, 10});
    const auto first = Belt(C(0, 0)), middle = Belt(C(1, 0)), last = Belt(C(1, 1));
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.dirOut, 2);
    EXPECT_EQ(first.dirIn, 0);
    EXPECT_EQ(middle.type, 1);
    EXPECT_EQ(middle.dirIn, 0);
    EXPECT_EQ(middle.dirOut, 3);
    EXPECT_EQ(last.type, 2);
    EXPECT_EQ(last.dirIn, 1);
    EXPECT_EQ(last.dirOut, 3);
    EXPECT_TRUE(LEHelper::conveyorList.empty());
}

TEST_F(CellsFixture, BeltLoops) {
    Use(Tool(TYPE::CONVEYOR, 0));
    // A square dragged from a corner is not closed: the first cell's entry points off the square.
    Drag({0, 1, 10, 9});
    EXPECT_EQ(Belt(C(0, 0)).type, 0);
    EXPECT_EQ(Belt(C(0, 1)).type, 2);
    Drag({31, 32, 41, 40});
    EXPECT_EQ(Belt(C(4, 3)).type, 0);
    // The last cell straight behind the first closes the belt.
    Drag({65, 66, 67, 76, 75, 74, 73, 64});
    EXPECT_EQ(Belt(C(2, 7)).type, 1);
    EXPECT_EQ(Belt(C(1, 7)).type, 1);
    EXPECT_EQ(Belt(C(1, 7)).dirOut, 2);
    // Closed on a corner, the last cell points at the first.
    Drag({46, 47, 56, 55, 54, 45});
    EXPECT_EQ(Belt(C(0, 5)).type, 1);
    EXPECT_EQ(Belt(C(0, 5)).dirIn, 3);
    EXPECT_EQ(Belt(C(0, 5)).dirOut, 2);
}

TEST_F(CellsFixture, ADragCollapsesRepeatsAndFillsASkip) {
    Use(Tool(TYPE::CONVEYOR, 0));
    Play("1 down Cell_0\n+1 move Cell_0\n+1 move Cell_3\n+1 move Cell_3\n+1 move Cell_13\n+1 up Cell_13\n");
    for (int k : {0, 1, 2, 3}) EXPECT_FALSE(cells[static_cast<size_t>(k)]->conveyorInfo.empty()) << k;
    // The diagonal jump to 13 is ignored: the belt ends at 3.
    EXPECT_TRUE(cells[13]->conveyorInfo.empty());
    EXPECT_EQ(Belt(*cells[3]).type, 2);
    EXPECT_EQ(Belt(*cells[1]).dirIn, 0);
    EXPECT_EQ(Belt(*cells[1]).dirOut, 2);
}

TEST_F(CellsFixture, AWheelJoinsABeltToItsNeighbour) {
    Use(Tool(TYPE::CONVEYOR, 0));
    // A belt cell at x = 0 whose entry points LEFT has no neighbour and joins nothing.
    Drag({36, 37});
    EXPECT_EQ(Belt(*cells[36]).dirIn, 0);
    cells[36]->CheckConnectedConveyor(cells[36]->conveyorInfo, true);
    EXPECT_EQ(Belt(*cells[36]).type, 0);
    // Belt A ends at (7, 6) leaving right; belt B begins at (8, 6) going up. Turning B's entrance
    // (DOWN -> RIGHT -> UP -> LEFT) until it faces A's exit joins them into middle cells.
    Drag({60, 61});
    Drag({62, 71});
    Wheel(62, 1);
    Wheel(62, 1);
    EXPECT_EQ(Belt(*cells[62]).dirIn, 3);
    EXPECT_EQ(Belt(*cells[62]).type, 0);
    Wheel(62, 1);
    EXPECT_EQ(Belt(*cells[62]).type, 1) << cells[62]->conveyorInfo;
    EXPECT_EQ(Belt(*cells[62]).dirIn, 0);
    EXPECT_EQ(Belt(*cells[61]).type, 1) << cells[61]->conveyorInfo;
}

TEST_F(CellsFixture, CtrlWheelNumbersABeltEnd) {
    Use(Tool(TYPE::CONVEYOR, 0));
    Drag({20, 21, 22});
    Wheel(20, -1, "LeftCtrl");
    Wheel(20, -1, "LeftCtrl");
    EXPECT_EQ(cells[20]->ConveyorPortalIndex(), 2);
    EXPECT_EQ(Belt(*cells[20]).portalIndex, 2);
    Wheel(20, 1, "LeftCtrl");
    EXPECT_EQ(Belt(*cells[20]).portalIndex, 1);
    Wheel(21, -1, "LeftCtrl");  // a middle cell keeps 0
    EXPECT_EQ(cells[21]->ConveyorPortalIndex(), 0);
}

TEST_F(CellsFixture, AClockwisePlateWritesItsSquare) {
    LEItem* plate = Use(Tool(TYPE::CONVEYOR, 0));
    plate->imageType = LEItem::IMAGE_TYPE::PLATE_CLOCKWISE;
    Click(40);  // (4, 4)
    const std::pair<int, std::pair<int, int>> expected[] = {
        {40, {0, 1}}, {39, {1, 2}}, {30, {2, 3}}, {31, {3, 0}}};
    for (const auto& [k, sides] : expected) {
        const auto info = Belt(*cells[static_cast<size_t>(k)]);
        EXPECT_EQ(info.dirIn, sides.first) << k;
        EXPECT_EQ(info.dirOut, sides.second) << k;
        EXPECT_EQ(info.imagetype, 1) << k;
    }
    // Erasing one quarter erases the plate.
    Erase(30);
    for (const auto& [k, sides] : expected) EXPECT_TRUE(cells[static_cast<size_t>(k)]->conveyorInfo.empty()) << k;
}

TEST_F(CellsFixture, TrailerRoads) {
    Use(Tool(TYPE::TRAILER, 50, 1, 1));
    Drag({36, 37, 38, 29});
    EXPECT_EQ(cells[36]->pieceIndex, 50);
    EXPECT_EQ(TrailerPiece::Info::Parse(*cells[36]->pieceInfo).roadIndexs, (std::vector<int>{37, 38, 29}));
    EXPECT_EQ(cells[29]->pieceIndex, 51);
    EXPECT_EQ(cells[29]->pieceColor, 1);
    // A drag over one cell makes it a goal with an empty road.
    Click(70);
    EXPECT_EQ(cells[70]->pieceIndex, 51);
    EXPECT_EQ(*cells[70]->pieceInfo, R"({"i":[]})");
}

TEST_F(CellsFixture, ScrollDragsTakeTheirDirection) {
    Use(Tool(TYPE::PANEL, 65, 1));
    Drag({32, 31});  // (5, 3) -> (4, 3)
    auto first = MagicScrollPanel::Info::Parse(cells[32]->magicScrollInfo);
    auto last = MagicScrollPanel::Info::Parse(cells[31]->magicScrollInfo);
    EXPECT_EQ(first.Dir, MagicScrollPanel::DIRECTION::LEFT);
    EXPECT_EQ(first.type, MagicScrollPanel::TYPE::BEGIN);
    EXPECT_EQ(last.type, MagicScrollPanel::TYPE::END);
    Drag({49, 58});  // (4, 5) -> (4, 6)
    EXPECT_EQ(MagicScrollPanel::Info::Parse(cells[49]->magicScrollInfo).Dir, MagicScrollPanel::DIRECTION::UP);
    // Saved as the panel's info.
    EXPECT_EQ(ExtraData::Parse(*cells[49]->ToEntries(Data::Level())[0].param).info, cells[49]->magicScrollInfo);
}

TEST_F(CellsFixture, MarkersAndCages) {
    LEItem* etc = Use(Tool(TYPE::ETC, 0));
    Click(3);
    etc->index = 1;
    Click(4);
    EXPECT_TRUE(cells[3]->hasTreaserGoal);
    EXPECT_TRUE(cells[4]->hasPenguinSpawn);
    Erase(3);
    EXPECT_FALSE(cells[3]->hasTreaserGoal);
    Use(Tool(TYPE::CAGE, 2, 2));
    Click(5);
    EXPECT_EQ(cells[5]->cageIndex, 2);
    EXPECT_EQ(cells[5]->cageStrength, 2);
    EXPECT_EQ(LEHelper::GetCageCount(2), 1);
}

// Loaded cells draw with the page's palette: a switch of group 2 at position 3 shows the switch
// tool's variant 1 and the label 3; a group the tool has no picture for draws the placeholder.
TEST_F(CellsFixture, LoadedCellsDrawWithThePalette) {
    auto pageObject = engine::GameObject::Create("Page");
    auto* page = pageObject->AddComponent<LevelEditorSceneHandler>();
    ASSERT_EQ(LevelEditorSceneHandler::Instance(), page);
    LEItem* switches = Tool(TYPE::PANEL, 31, 1);
    for (int g = 1; g <= 6; ++g) switches->variantImages.push_back(LEImage{"switch_group_" + std::to_string(g)});
    page->panels.resize(32);
    page->panels[31] = engine::Ref<LEItem>(switches);

    auto level = support::MakeLevel("Level_0001");
    auto& cell = *(*level->boardDatas)[LECell::EntryOf(40)].entityDatas;
    cell[0] = {0, 31, false, std::string(R"({"s":1,"c":0,"p":"{\"gi\":2,\"i\":3}"})")};
    auto& other = *(*level->boardDatas)[LECell::EntryOf(41)].entityDatas;
    other[0] = {0, 31, false, std::string(R"({"s":1,"c":0,"p":"{\"gi\":0,\"i\":1}"})")};
    std::string error;
    ASSERT_TRUE(LEHelper::LoadCells(*level, error)) << error;
    EXPECT_EQ(cells[40]->switchPanelGroupIndex, 2);
    EXPECT_EQ(cells[40]->SwitchPanelIndex(), 3);
    EXPECT_EQ(cells[40]->switchPanelIndexLabel.get_if()->text, "3");
    ASSERT_TRUE(cells[40]->backPanelImg.get_if()->sprite());
    EXPECT_EQ(cells[40]->backPanelImg.get_if()->sprite()->name, "switch_group_2");
    // Group 0 has no picture: the placeholder, said in the log, and the cell keeps its numbers.
    EXPECT_TRUE(ui.t.log.ContainsSubstring("variant -1 is not on the tool"));
    EXPECT_EQ(cells[41]->switchPanelGroupIndex, 0);
    EXPECT_EQ(cells[41]->panelIndex, 31);
    // A board that cannot be read leaves the cells as they were.
    (*(*level->boardDatas)[LECell::EntryOf(5)].entityDatas)[0].param = std::string("{");
    EXPECT_FALSE(LEHelper::LoadCells(*level, error));
    EXPECT_NE(error.find("cell 5"), std::string::npos) << error;
    EXPECT_EQ(cells[40]->SwitchPanelIndex(), 3);
}

}  // namespace
