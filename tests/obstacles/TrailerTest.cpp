// Trailers: the step that drives them along their roads, what a pass leaves behind, the goal at the
// road's end, and the moves that pieces of their colour earn them in play.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "engine/core/UniformRandom.h"
#include "leveldata/ExtraData.h"
#include "modules/LSTool.h"
#include "obstacles/CageLayer.h"
#include "obstacles/LayerFixture.h"
#include "obstacles/Trailer.h"
#include "obstacles/TrailerPiece.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"

namespace {

using PT = PieceDefinition::PieceType;
using PS = PUMP_STATE;
using MISSION = PlayOverlayHandler::MISSION;

// A red trailer at (0, 0) drives along the bottom row to its goal at (8, 0). The marks of (0, 0) and
// (8, 0) are replaced by the trailer and the goal.
constexpr const char* kTop = "r y r y r g p o p\n";
constexpr const char* kRoadRow = "r r g W2b o y o g o\n";

struct Kind {
    Point at;
    PT type;
    std::string info;  // the entry's info text, for a trailer its road
};

std::string Road(int fromX, int toX) {
    std::string out = "{\"i\":[";
    for (int x = fromX; x <= toX; ++x) out += (x > fromX ? "," : "") + std::to_string(x);
    return out + "]}";
}

// The entry parameters with an info text, escaped as the level data carry it.
std::string ParamWithInfo(int color, const std::string& info) {
    std::string escaped;
    for (char ch : info) escaped += ch == '"' ? std::string("\\\"") : std::string(1, ch);
    return "{\"s\":1,\"c\":" + std::to_string(color) + ",\"p\":\"" + escaped + "\"}";
}

class TrailerTest : public support::LayerTest {
  protected:
    // The picture with the given kinds in place of the pieces, set up with refills off, so the
    // only pieces that move are the ones the test moves.
    void LoadKinds(const std::string& picture, const std::vector<Kind>& kinds) {
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::Seed(7);
        level = support::LayeredLevel(picture);
        for (const Kind& k : kinds)
            for (Data::EntityData& e :
                 *(*level->boardDatas)[static_cast<size_t>((8 - k.at.y) * 9 + k.at.x)].entityDatas)
                if (e.layer == static_cast<int>(Board::LAYER::PIECE)) {
                    const int color = ExtraData::Parse(e.param.value_or("")).color;
                    e.index = static_cast<int>(k.type);
                    if (!k.info.empty()) e.param = ParamWithInfo(color, k.info);
                }
        level->defaultSpawnColumn = std::vector<int>{};
        level->allowedMoves = 10;
        GM().CurrentLevel = level;
        GM().SetupBoard(level);
        Goals({Goal(MISSION::ELIMINATE_TRAIL, 1)});
    }
    void LoadRoad(const std::string& roadRow, std::vector<Kind> extra = {}) {
        extra.push_back({{0, 0}, PT::TRAILER, Road(1, 8)});
        extra.push_back({{8, 0}, PT::TRAILER_GOAL, ""});
        LoadKinds(std::string(kTop) + support::kSevenRowsWithoutRun + roadRow, extra);
    }
    // The trailer step on its own, frame by frame, until it hands over; that step.
    PS RunTrailerStep() {
        for (Board* bd : GM().Boards()) bd->IsNeedDropCheck(false);
        GamePump* step = GM().trailerPump.get();
        for (int i = 0; i < 600; ++i) {
            GamePump* next = step->Next();
            if (next != step) return next->State();
            Frames(1);
        }
        return step->State();
    }
    // The column of the red trailer in the bottom row; -1 when it is gone.
    int TrailerX() {
        for (int x = 0; x < 9; ++x)
            if (At(x, 0).IsFilled() && At(x, 0).PD()->pieceType == PT::TRAILER) return x;
        return -1;
    }
    int Owed() {
        int n = 0;
        for (int v : GM().trailerMoveCount) n += v;
        return n;
    }
};

TEST_F(TrailerTest, EachOwedMoveDrivesTheTrailerOneRoadCell) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> owed;  // entries of the owed-move counters
        int trailerX;                           // -1: it has reached its goal
        PS next;                                // a broken cage leaves its cell to be checked for a drop
    };
    const std::vector<Case> cases = {
        {"a cascade's credit: one cell", {{0, 1}}, 1, PS::JAMJAR},
        {"three paws: three cells, through the cage", {{6, 3}}, 3, PS::DROP},
        {"credit and paws together", {{0, 1}, {6, 2}}, 3, PS::DROP},
        {"eight moves reach the goal", {{0, 1}, {6, 7}}, -1, PS::DROP},
        {"a colour without a trailer owes nothing", {{2, 1}, {8, 2}}, 0, PS::JAMJAR},
        {"the goal clears what is left over", {{6, 12}}, -1, PS::DROP},
    };
    for (const Case& c : cases) {
        LoadRoad(kRoadRow);
        for (auto [slot, n] : c.owed) GM().trailerMoveCount[static_cast<size_t>(slot)] = n;
        EXPECT_EQ(RunTrailerStep(), c.next) << c.name;
        EXPECT_EQ(TrailerX(), c.trailerX) << c.name;
        EXPECT_EQ(Owed(), 0) << c.name;
        const int passed = c.trailerX < 0 ? 8 : c.trailerX;
        for (int x = 0; x < passed; ++x) {
            // Every cell left behind holds a normal piece unlike its neighbours in the row above.
            EXPECT_EQ(At(x, 0).PD()->pieceType, PT::NORMAL) << c.name << " x=" << x;
            EXPECT_NE(At(x, 0).ColorIndex(), At(x, 1).ColorIndex()) << c.name << " x=" << x;
        }
        // The cage of strength 2 goes whole under the trailer's pass.
        EXPECT_EQ(At(3, 0).HasCage(), passed < 3) << c.name;
        if (c.trailerX < 0) {
            EXPECT_FALSE(At(8, 0).IsFilled()) << c.name;
            Frames(90);
            EXPECT_EQ(Remain("ELIMINATE_TRAIL"), 0) << c.name;
        } else {
            EXPECT_EQ(Remain("ELIMINATE_TRAIL"), 1) << c.name;
        }
        for (Board* bd : GM().Boards()) EXPECT_TRUE(bd->IsStable()) << c.name << " " << bd->ToString();
    }
}

TEST_F(TrailerTest, TheCellLeftBehindTakesAColourNoNeighbourShows) {
    // Neighbours red, yellow, green and blue leave purple and orange in the bag.
    LoadKinds(". r . . . . . . .\ny p b . . . . . .\n. g . . . . . . .\n", {});
    level->hardProbability = std::vector<int>{10, 10, 10, 10, 10, 10};
    GM().SetupBoard(level);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 40; ++i) seen[static_cast<size_t>(TrailerPump::GetNoMatchColor(&At(1, 1)))] += 1;
    EXPECT_EQ(seen[0] + seen[1] + seen[2] + seen[3], 0);
    EXPECT_GT(seen[4], 0);
    EXPECT_GT(seen[5], 0);
}

TEST_F(TrailerTest, PiecesOfItsColourEarnMovesInPlay) {
    struct Case {
        const char* name;
        const char* roadRow;
        std::vector<Kind> kinds;  // besides the trailer and its goal
        std::vector<Point> hits;  // cells of the top row hit once the board has settled
        int trailerX;
    };
    const std::vector<Point> reds = {{0, 8}, {2, 8}, {4, 8}};
    const std::vector<Kind> redPaws = {
        {{0, 8}, PT::TRAILER_PAW, ""}, {{2, 8}, PT::TRAILER_PAW, ""}, {{4, 8}, PT::TRAILER_PAW, ""}};
    const std::vector<Case> cases = {
        {"three normal reds owe one move", kRoadRow, {}, reds, 1},
        {"three red paws owe three", kRoadRow, redPaws, reds, 3},
        {"other colours owe nothing", kRoadRow, {}, {{1, 8}, {3, 8}, {5, 8}}, 0},
        {"a red piece the trailer runs over owes nothing", "r r r g o y o g o\n", {}, reds, 1},
        {"a red paw the trailer runs over gives one",
         "r r g W2b o y o g o\n",
         {{{1, 0}, PT::TRAILER_PAW, ""}},
         reds,
         2},
    };
    for (const Case& c : cases) {
        LoadRoad(c.roadRow, c.kinds);
        Play();
        ASSERT_TRUE(RunUntilIdle()) << c.name;
        ASSERT_EQ(TrailerX(), 0) << c.name;
        for (Point pt : c.hits) At(pt.x, pt.y).Hit(false, true, 0, false, nullptr, true, -1, nullptr);
        ASSERT_TRUE(RunUntilIdle()) << c.name;
        EXPECT_EQ(TrailerX(), c.trailerX) << c.name;
        EXPECT_EQ(Owed(), 0) << c.name;
    }
}

TEST_F(TrailerTest, TheRoadIsLaidFromTheInfoText) {
    LoadRoad(kRoadRow);
    auto* view = dynamic_cast<Trailer*>(At(0, 0).Piece()->Block());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->roadBoardQueue.size(), 8u);
    EXPECT_EQ(view->roadBoardQueue.front(), &At(1, 0));
    EXPECT_EQ(view->roadBoardQueue.back(), &At(8, 0));
    ASSERT_EQ(view->trailQueue.size(), 8u);
    // A straight road to the right; the goal's tile shows no image.
    EXPECT_EQ(Trail::GetSprite(0, 0).first, "fish_line_1");
    EXPECT_EQ(Trail::GetSprite(1, 3), (std::pair<std::string, bool>{"fish_line_3", true}));
    EXPECT_EQ(Trail::GetSprite(-1, -1).first, "");
    auto* last = view->trailQueue.back()->GetComponent<Trail>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->sprite->sprite(), nullptr);
    // A malformed text is reported and leaves the trailer without a road, so it never moves.
    EXPECT_TRUE(TrailerPiece::Info::Parse("{\"i\":3}").roadIndexs.empty());
    EXPECT_TRUE(Log().ContainsSubstring("holds_no_road"));
}

TEST_F(TrailerTest, AMoveUnderWayEndsWithItsLevel) {
    LoadRoad(kRoadRow);
    GM().trailerMoveCount[6] = 2;
    GamePump* step = GM().trailerPump.get();
    ASSERT_EQ(step->Next(), step);
    Frames(9);  // past the pass over the next cell, before the pieces trade cells
    ASSERT_TRUE(GM().trailerPump->moving);
    GM().Reset(level);
    Frames(60);
    EXPECT_FALSE(GM().trailerPump->moving);
    EXPECT_EQ(TrailerX(), 0);
    EXPECT_EQ(Owed(), 0);
    for (Board* bd : GM().Boards()) EXPECT_TRUE(bd->IsStable()) << bd->ToString();
}

}  // namespace
