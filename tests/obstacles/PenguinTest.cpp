// Penguins: the jump of every penguin once per move, what keeps one in place, the escape at the
// top, the goal, and the generator that brings them in at the spawn cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/LayerFixture.h"
#include "obstacles/PenguinPiece.h"
#include "screens/PlayOverlayHandler.h"

namespace {

using PT = PieceDefinition::PieceType;
using PS = PUMP_STATE;
using MISSION = PlayOverlayHandler::MISSION;

constexpr int kWeb = 66;
constexpr int kSnowman = 7;  // a floor that holds its piece

struct Floor {
    Point at;
    int panel;
};

class PenguinTest : public support::LayerTest {
  protected:
    // The picture with penguins in place of the pieces at `penguins` and the floors given.
    void LoadPenguins(const std::string& picture, const std::vector<Point>& penguins,
                      const std::vector<Floor>& floors = {}) {
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::Seed(7);
        level = support::LayeredLevel(picture);
        auto entries = [this](Point pt) -> std::vector<Data::EntityData>& {
            return *(*level->boardDatas)[static_cast<size_t>((8 - pt.y) * 9 + pt.x)].entityDatas;
        };
        for (Point pt : penguins)
            for (Data::EntityData& e : entries(pt))
                if (e.layer == static_cast<int>(Board::LAYER::PIECE)) e.index = static_cast<int>(PT::PENGUIN);
        for (const Floor& f : floors) entries(f.at).front().index = f.panel;
        level->defaultSpawnColumn = std::vector<int>{};
        level->allowedMoves = 10;
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
        Goals({Goal(MISSION::ELIMINATE_BUTTERFLY, 5)});
    }
    // One step on its own, frame by frame, until it hands over; that step.
    PS Run(GamePump* step) {
        for (int i = 0; i < 600; ++i) {
            GamePump* next = step->Next();
            if (next != step) return next->State();
            Frames(1);
        }
        return step->State();
    }
    PenguinPiece& Rule() { return *dynamic_cast<PenguinPiece*>(GM().GetPieceDefinition(PT::PENGUIN)); }
    std::string Column(int x, int rows) {
        std::string out;
        for (int y = 0; y < rows; ++y) out += (y ? " " : "") + LayerMark(x, y);
        return out;
    }
};

// Column 4, bottom up, before and after one jump step.
TEST_F(PenguinTest, EveryPenguinJumpsOneStepAMove) {
    struct Case {
        const char* name;
        const char* column;  // bottom up, five cells of column 4
        std::vector<int> penguins;
        std::vector<std::pair<int, int>> floors;  // row and panel kind
        const char* after;                        // an unusual floor reads "."
    };
    const std::vector<Case> cases = {
        {"one step up, trading places", "r g b y r", {0}, {}, "g 19:r b y r"},
        {"over two holes and a web into the cell above", "r # # . g", {0}, {{3, kWeb}}, "g # # . 19:r"},
        {"a caged piece trades places and leaves its cage", "r W1g b y r", {0}, {}, "g W119:r b y r"},
        {"a target without a piece keeps it", "r . b y r", {0}, {}, "19:r . b y r"},
        {"a floor that holds its piece keeps it", "r g b y r", {0}, {{1, kSnowman}}, "19:r . b y r"},
        {"a penguin above makes room first", "r g b y r", {0, 1}, {}, "b 19:r 19:g y r"},
        {"a penguin that stays keeps the one below", "r g . y r", {0, 1}, {}, "19:r 19:g . y r"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> marks;
        {
            std::istringstream in(c.column);
            for (std::string m; in >> m;) marks.push_back(m);
        }
        std::string picture;
        for (int y = 4; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < 9; ++x)
                row += (x ? " " : "") + (x == 4 ? marks[static_cast<size_t>(y)] : std::string("."));
            picture += row + "\n";
        }
        std::vector<Point> penguins;
        std::vector<Floor> floors;
        for (int y : c.penguins) penguins.push_back({4, y});
        for (auto [y, panel] : c.floors) floors.push_back({{4, y}, panel});
        LoadPenguins(picture, penguins, floors);
        EXPECT_EQ(Run(GM().penguinJumpPump.get()), PS::PENGUIN_SPAWN) << c.name;
        std::string after;
        for (int y = 0; y < 5; ++y) {
            std::string m = LayerMark(4, y);
            for (const Floor& f : floors)
                if (f.at == Point(4, y)) m = ".";
            after += (y ? " " : "") + m;
        }
        EXPECT_EQ(after, c.after) << c.name;
        for (Board* bd : GM().Boards()) EXPECT_TRUE(bd->IsStable()) << c.name << " " << bd->ToString();
        EXPECT_EQ(GM().EscapedPenguinColor, -1) << c.name;
    }
}

TEST_F(PenguinTest, APenguinAtTheTopEscapesAsANormalPieceAndCountsNoGoal) {
    // Red at (2, 8) and blue at (6, 8): the one scanned last names the colour owed back.
    LoadPenguins(std::string("r y r y r g b o p\n") + support::kSevenRowsWithoutRun + "g y o g y o p y o\n",
                 {{2, 8}, {6, 8}});
    EXPECT_EQ(Run(GM().penguinJumpPump.get()), PS::PENGUIN_SPAWN);
    EXPECT_EQ(Mark(2, 8), "r");
    EXPECT_EQ(Mark(6, 8), "b");
    EXPECT_EQ(GM().EscapedPenguinColor, 3);
    Frames(90);
    EXPECT_EQ(Remain("ELIMINATE_BUTTERFLY"), 5);
    EXPECT_EQ(GM().PenguinMatchCount, 0);
}

TEST_F(PenguinTest, ADestroyedPenguinCountsTheGoal) {
    LoadPenguins(std::string("r y r y r g b o p\n") + support::kSevenRowsWithoutRun + "g y o g y o p y o\n",
                 {{4, 4}});
    Play();
    ASSERT_TRUE(RunUntilIdle());
    At(4, 4).Hit(false, true, 0, false, nullptr, true, -1, nullptr);
    Frames(120);
    EXPECT_EQ(GM().PenguinMatchCount, 1);
    EXPECT_EQ(Remain("ELIMINATE_BUTTERFLY"), 4);
}

// The generator: a move counts while fewer than climberMaxOnScreen penguins stand on the board; one
// comes in once climberGenerateInterval moves are counted, at most max(1, interval) between two
// settled boards, the escaped colour first.
TEST_F(PenguinTest, PenguinsComeInUnderTheirGenerator) {
    struct Case {
        const char* name;
        int interval, maxOnScreen, moves;
        int escaped;               // the colour owed back, -1 none
        std::vector<bool> spawns;  // the answer of each spawn step in turn, a settled board before the last
    };
    const std::vector<Case> cases = {
        {"too few moves counted", 2, 3, 1, -1, {false}},
        {"the interval reached", 2, 3, 2, -1, {true}},
        {"the budget of one used up until the board settles", 0, 3, 0, -1, {true, false}},
        {"the budget of two", 2, 5, 2, -1, {true, true, false}},
        {"an escaped penguin comes back in its colour", 1, 3, 1, 5, {true}},
        {"at most the maximum on the board", 0, 1, 3, -1, {false}},
    };
    const std::string picture =
        std::string("r y r y r g b o p\n") + support::kSevenRowsWithoutRun + "g y o g y o p y o\n";
    for (const Case& c : cases) {
        LoadPenguins(picture, c.maxOnScreen == 1 ? std::vector<Point>{{0, 0}} : std::vector<Point>{});
        level->climberSpawn = std::vector<int>{1, 4, 4, 4, 7, 4};
        level->climberGenerateInterval = c.interval;
        level->climberMaxOnScreen = c.maxOnScreen;
        SLFRelay::FireOnGameReady();
        for (int i = 0; i < c.moves; ++i) SLFRelay::FireOnPlayerMove();
        GM().EscapedPenguinColor = c.escaped;
        int penguins = Penguin::TotalCount;
        for (size_t i = 0; i < c.spawns.size(); ++i) {
            Run(GM().climberSpawnPump.get());
            EXPECT_EQ(Penguin::TotalCount - penguins == 1, c.spawns[i]) << c.name << " step " << i;
            penguins = Penguin::TotalCount;
        }
        if (c.escaped >= 0) {
            int colour = -1;
            for (Point pt : {Point(1, 4), Point(4, 4), Point(7, 4)})
                if (At(pt.x, pt.y).PD()->pieceType == PT::PENGUIN) colour = At(pt.x, pt.y).ColorIndex();
            EXPECT_EQ(colour, c.escaped) << c.name;
            EXPECT_EQ(GM().EscapedPenguinColor, -1) << c.name;
        }
        SLFRelay::FireOnBoardStable();
        EXPECT_EQ(Rule().generator.spawnableCount, std::max(1, c.interval)) << c.name;
    }
}

TEST_F(PenguinTest, AJumpUnderWayEndsWithItsLevel) {
    LoadPenguins(std::string("r y r y r g b o p\n") + support::kSevenRowsWithoutRun + "g y o g y o p y o\n",
                 {{4, 0}});
    GamePump* step = GM().penguinJumpPump.get();
    ASSERT_EQ(step->Next(), step);
    ASSERT_EQ(GM().penguinJumpPump->jumpCount, 1);
    Frames(20);
    GM().Reset(level);
    Frames(60);
    EXPECT_EQ(GM().penguinJumpPump->jumpCount, 0);
    EXPECT_FALSE(GM().penguinJumpPump->jumped);
    EXPECT_EQ(Mark(4, 0), "19:y");
    for (Board* bd : GM().Boards()) EXPECT_TRUE(bd->IsStable()) << bd->ToString();
}

}  // namespace
