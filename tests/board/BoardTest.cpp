/*
 * Exercises single board cells and the manager's cell look-ups: neighbours, positions, area
 * queries, capability flags, the count of pending destroys, reset, swap and colour change. A test
 * usually draws its board with Load, where the last text line is row 0, picks cells by column and
 * row with At, and advances time with Frames when a view has to move. Wrong arguments are expected
 * to leave an assert line in the log and a harmless answer, so several tests check the log beside
 * the result.
 */
#include "board/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardPanel.h"
#include "board/BoardStateInfo.h"
#include "board/GameManager.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

// Turns cells into text such as "[4,5]", so that a failed comparison prints coordinates and not
// pointers. The order is kept, because the tests check it as well.
std::vector<std::string> Points(const std::vector<Board*>& cells) {
    std::vector<std::string> out;
    for (const Board* bd : cells) out.push_back(bd->PT().ToString());
    return out;
}

class BoardCellTest : public BoardTest {};

TEST_F(BoardCellTest, LookupsBeyondTheGridAreNone) {
    GameManager& gm = GM();
    // One point beyond each side: left, right, top and bottom.
    for (Point pt : {Point(-1, 3), Point(9, 3), Point(4, 9), Point(3, -1)})
        EXPECT_EQ(gm.Item(pt), nullptr) << pt.ToString();
    EXPECT_EQ(At(3, 8).Top(), nullptr);
    EXPECT_EQ(At(0, 3).Left(), nullptr);
    EXPECT_EQ(At(4, 4).Item(SLF_DIRECTION::NONE), nullptr);
    EXPECT_EQ(gm.Item(80), &At(8, 8));
    // The list runs row by row from the bottom, index = 9 * y + x: 9 * 2 + 5 = 23 is column 5 of
    // row 2, and the last cell is 9 * 8 + 8 = 80.
    EXPECT_EQ(gm.Item(9 * 2 + 5), &At(5, 2));
}

TEST_F(BoardCellTest, ListIndexOutOfRangeAssertsAndAnswersNone) {
    // The first index on either side of the valid range 0 to 80.
    for (int index : {-1, 81}) {
        // Without this the message of the first index would satisfy the check for the second.
        Log().Clear();
        EXPECT_EQ(GM().Item(index), nullptr);
        EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_GameManager_:_Out_of_range_of_board_index.")) << index;
    }
}

TEST_F(BoardCellTest, NeighboursAreTopBottomRightLeftWithoutTheEdge) {
    struct Case {
        Point pt;
        std::vector<std::string> neighbours;
    } cases[] = {
        {{0, 0}, {"[0,1]", "[1,0]"}},
        {{8, 8}, {"[8,7]", "[7,8]"}},
        {{4, 0}, {"[4,1]", "[5,0]", "[3,0]"}},
        {{4, 4}, {"[4,5]", "[4,3]", "[5,4]", "[3,4]"}},
    };
    // The lists are compared in order. A missing neighbour is left out and not stored as null, so
    // at (4,0) right follows directly after top.
    for (const Case& c : cases)
        EXPECT_EQ(Points(At(c.pt.x, c.pt.y).Neighbours()), c.neighbours) << c.pt.ToString();
}

TEST_F(BoardCellTest, DirectionsOfNeighbours) {
    Board& centre = At(4, 4);
    struct Case {
        Point other;
        SLF_DIRECTION direction;
    } cases[] = {
        {{4, 5}, SLF_DIRECTION::UP},       {{4, 3}, SLF_DIRECTION::DOWN},
        {{3, 4}, SLF_DIRECTION::LEFT},     {{5, 4}, SLF_DIRECTION::RIGHT},
        {{3, 5}, SLF_DIRECTION::UPLEFT},   {{5, 5}, SLF_DIRECTION::UPRIGHT},
        {{3, 3}, SLF_DIRECTION::DOWNLEFT}, {{5, 3}, SLF_DIRECTION::DOWNRIGHT},
        {{6, 4}, SLF_DIRECTION::NONE},
    };
    for (const Case& c : cases) {
        Board* other = &At(c.other.x, c.other.y);
        EXPECT_EQ(centre.GetNeighborDirection(other), c.direction) << c.other.ToString();
        // Item is the way back from a direction to the cell. The cell two columns away has no
        // direction, so there is nothing to look up for it.
        if (c.direction != SLF_DIRECTION::NONE) {
            EXPECT_EQ(centre.Item(c.direction), other);
        }
    }
    // At the edge a missing neighbour must not match a none cell.
    EXPECT_EQ(At(0, 8).GetNeighborDirection(nullptr), SLF_DIRECTION::NONE);
}

TEST_F(BoardCellTest, PositionsAreColumnsAtTheBoardRatioAndRowsOneCellApart) {
    const float size = CellSize();
    const float ratio = GameManager::BOARD_RATIO;
    // The grid is centred on cell (4,4), so x is (column - 4) * ratio * size and y is (row - 4) *
    // size; column 0 gives -4 and column 8 gives 4.
    EXPECT_FLOAT_EQ(At(0, 0).LocalPosition().x, -4 * ratio * size);
    EXPECT_FLOAT_EQ(At(0, 0).LocalPosition().y, -4 * size);
    EXPECT_FLOAT_EQ(At(8, 8).LocalPosition().x, 4 * ratio * size);
    EXPECT_FLOAT_EQ(At(8, 8).LocalPosition().y, 4 * size);
    EXPECT_FLOAT_EQ(At(4, 4).LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(At(4, 4).LocalPosition().y, 0);
}

TEST_F(BoardCellTest, PendingDestroysKeepTheCellWaitingUntilTheLastOneCompletes) {
    Board& bd = At(2, 2);
    bd.State(Board::STATE::SWAP);
    // The count goes 0, 1, 2 and then back. The first step takes the cell out of SWAP, at 1 it
    // still waits, and only the return to 0 makes it STABLE.
    bd.UnstableCount(bd.UnstableCount() + 1);
    bd.UnstableCount(bd.UnstableCount() + 1);
    EXPECT_EQ(bd.State(), Board::STATE::WAIT_DESTROY);
    bd.UnstableCount(bd.UnstableCount() - 1);
    EXPECT_EQ(bd.State(), Board::STATE::WAIT_DESTROY);
    bd.UnstableCount(bd.UnstableCount() - 1);
    EXPECT_EQ(bd.State(), Board::STATE::STABLE);
}

TEST_F(BoardCellTest, ACompletionAfterAResetDoesNotDriveTheCountBelowZero) {
    Board& bd = At(2, 2);
    bd.UnstableCount(1);
    bd.ResetBoard();                           // a restart while a destroy is pending
    bd.UnstableCount(bd.UnstableCount() - 1);  // the old destroy completes late
    // 0 - 1 is held at 0. If -1 were stored, the next destroy would bring the count to 0 and its
    // cell would not wait.
    EXPECT_EQ(bd.UnstableCount(), 0);
    EXPECT_TRUE(
        Log().ContainsSubstring("[ASSERT]_Board.UnstableCount_:_pending_destroys_below_zero_at_[2,2]."));
    bd.UnstableCount(bd.UnstableCount() + 1);  // a new destroy starts
    EXPECT_EQ(bd.State(), Board::STATE::WAIT_DESTROY);
}

TEST_F(BoardCellTest, CapabilityQueries) {
    Load(R"(
        r . # _ Lr L. g b y
    )");
    // This has to follow Load, which sets up the cells. The count of 1 is what makes the empty
    // cell not fillable; it is cleared again at the end of the test.
    At(1, 0).UnstableCount(1);  // an empty cell waiting for its destroy
    At(6, 0).State(Board::STATE::SWAP);
    struct Case {
        int x;
        bool fillable, matchable, switchable, stealable, dropable;
    } cases[] = {
        {0, false, true, true, true, true},      // basic with a piece
        {1, false, false, false, true, true},    // basic, empty, waiting for a destroy
        {2, false, false, false, false, false},  // hole
        {3, false, false, false, false, false},  // invisible obstruction
        {4, false, true, false, true, true},     // lock over a piece
        {5, true, false, false, false, true},    // lock without a piece
        {6, false, false, true, true, true},     // piece in a swap: not stable
    };
    for (const Case& c : cases) {
        Board& bd = At(c.x, 0);
        // The rows share the same five checks, so the cell's text in the trace tells which one
        // failed.
        SCOPED_TRACE(bd.ToString());
        EXPECT_EQ(bd.IsFillable(), c.fillable);
        EXPECT_EQ(bd.IsMatchable(), c.matchable);
        EXPECT_EQ(bd.IsSwitchable(), c.switchable);
        EXPECT_EQ(bd.IsStealable(), c.stealable);
        EXPECT_EQ(bd.IsDropable(), c.dropable);
    }
    // An empty basic cell at rest is fillable.
    At(1, 0).UnstableCount(0);
    EXPECT_TRUE(At(1, 0).IsFillable());
}

TEST_F(BoardCellTest, BottomUnfilledCountStopsWhereAPieceCannotPass) {
    Load(R"(
        r r . r r . . . .
        . . . . . . . . .
        . # . . . . . . .
        . . . r . . . . .
        . . . . . . . . .
    )");
    // The bottom line of the picture is row 0, so the five lines are rows 4 down to 0 and the walk
    // starts from the top line.
    EXPECT_EQ(At(0, 4).BottomUnfilledCount(), 4);  // the whole empty column below
    EXPECT_EQ(At(1, 4).BottomUnfilledCount(), 1);  // a hole ends the walk below the first cell
    // Rows 3, 2 and 0 are empty and row 1 holds the piece, which adds nothing but does not end the
    // walk: 3.
    EXPECT_EQ(At(3, 4).BottomUnfilledCount(), 3);  // a falling piece is passed by: counted below it
    EXPECT_EQ(At(2, 2).BottomUnfilledCount(), 2);
    EXPECT_EQ(At(1, 2).BottomUnfilledCount(), 0);  // a hole itself lets nothing out
}

TEST_F(BoardCellTest, AreaQueriesInTheirOrder) {
    Board& centre = At(4, 4);
    // Cells come row by row from the bottom and from left to right within a row, without the
    // centre.
    EXPECT_EQ(
        Points(centre.GetBoardsFromDistance(1)),
        (std::vector<std::string>{"[3,3]", "[4,3]", "[5,3]", "[3,4]", "[5,4]", "[3,5]", "[4,5]", "[5,5]"}));
    EXPECT_EQ(Points(centre.GetRhombusBoardsFromDistance(1)),
              (std::vector<std::string>{"[4,3]", "[3,4]", "[5,4]", "[4,5]"}));
    // A length of 0 means no limit: the walk goes on to the edge of the grid. The start cell is
    // not part of the result.
    EXPECT_EQ(Points(At(4, 5).GetBoardsInDirection(SLF_DIRECTION::UP, 0)),
              (std::vector<std::string>{"[4,6]", "[4,7]", "[4,8]"}));
    EXPECT_EQ(Points(At(4, 5).GetBoardsInDirection(SLF_DIRECTION::UP, 2)),
              (std::vector<std::string>{"[4,6]", "[4,7]"}));
    // A ring at the corner keeps only the cells on the grid.
    EXPECT_EQ(Points(At(0, 0).GetBoardsFromDistance(1)),
              (std::vector<std::string>{"[1,0]", "[0,1]", "[1,1]"}));
    // Rows are Size apart, columns 0.92 Size: a radius of one cell reaches up, down, left and right.
    EXPECT_EQ(Points(centre.GetBoardsFromRadius(CellSize())),
              (std::vector<std::string>{"[4,3]", "[3,4]", "[5,4]", "[4,5]"}));
}

TEST_F(BoardCellTest, AreaWithABadRangeAssertsAndGoesOn) {
    // The minimum is exclusive, so an equal minimum and maximum leave no cells to return.
    EXPECT_TRUE(At(4, 4).GetBoardsFromArea(1, 1).empty());
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Board.GetBoardsFromDistance_:_Max_must_bigger_than_min."));
    Log().Clear();
    EXPECT_EQ(At(4, 4).GetBoardsFromArea(-1, 1).size(), 9u);  // the cell itself counts as outside
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Board.GetBoardsFromDistance_:_Min_can_be_minus."));
}

TEST_F(BoardCellTest, ResetBoardEmptiesTheSlotsAndKeepsTheDropMark) {
    Load(R"(
        Lr . . . . . . . .
    )");
    Board& bd = At(0, 0);
    // Taken before the reset, since the cell no longer knows its piece afterwards.
    engine::GameObject* view = bd.Piece()->GO();
    ASSERT_NE(view, nullptr);
    bd.IsNeedDropCheck(true);
    bd.UnstableCount(2);
    bd.ResetBoard();
    EXPECT_EQ(bd.Panel(), nullptr);
    EXPECT_EQ(bd.Piece(), nullptr);
    EXPECT_FALSE(bd.IsNeedMatchCheck());
    EXPECT_TRUE(bd.IsNeedDropCheck());
    EXPECT_EQ(bd.UnstableCount(), 0);
    EXPECT_EQ(bd.State(), Board::STATE::STABLE);
    EXPECT_FALSE(view->activeSelf());  // given back to the pool
}

TEST_F(BoardCellTest, ASwapGoesThereAndBackAndSettlesTheCell) {
    Load(R"(
        r b . . . . . . .
    )");
    Board& bd = At(0, 0);
    // Cleared first, so that the true found at the end can only come from the finished swap.
    bd.IsNeedMatchCheck(false);
    const engine::Vector3 home = bd.Piece()->Position();
    int calls = 0;
    bd.Swap(&At(1, 0), [&calls] { ++calls; });
    EXPECT_EQ(bd.State(), Board::STATE::SWAP);
    Frames(13);  // 0.2 s after the first update: at the other cell
    EXPECT_NEAR(bd.Piece()->Position().x, At(1, 0).Position().x, 1e-3);
    // The second half brings the view home. The callback runs once, at the end of the whole trip
    // and not at the turning point.
    Frames(13);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bd.State(), Board::STATE::STABLE);
    EXPECT_TRUE(bd.IsNeedMatchCheck());
    EXPECT_NEAR(bd.Piece()->Position().x, home.x, 1e-4);
    EXPECT_EQ(bd.Piece()->Owner(), &bd);  // the layers stay where they were
}

TEST_F(BoardCellTest, AColourChangeSettlesTheCellWhenTheViewsWaitEnds) {
    Load(R"(
        r . . . . . . . .
    )");
    Board& bd = At(0, 0);
    bd.IsNeedMatchCheck(false);
    bd.State(Board::STATE::SWAP);
    bd.ChangeColorPiece(bd.PD(), 3);
    // The match check is not asked for at once but only when the view has finished; until then the
    // cell still stands in SWAP.
    EXPECT_FALSE(bd.IsNeedMatchCheck());
    Frames(30);
    EXPECT_TRUE(bd.IsNeedMatchCheck());
    EXPECT_EQ(bd.State(), Board::STATE::STABLE);
    EXPECT_EQ(Mark(0, 0), "b");
    bd.ChangeColorOnlyData(-4);
    EXPECT_EQ(bd.Piece()->ColorIndex(), -1);  // data only, never below none
}

TEST_F(BoardCellTest, TextAndSnapshot) {
    Load(R"(
        r . # . . . . . .
    )");
    EXPECT_EQ(At(0, 0).ToString(), "BD[Point:[0,0], PND:BasicPanel, PD:NormalPiece]");
    EXPECT_EQ(At(1, 0).ToString(), "BD[Point:[1,0], PND:BasicPanel, PD:EMPTY]");
    // Without a panel the text says "Unknown", whereas a missing piece reads "EMPTY".
    At(3, 0).ResetBoard();
    EXPECT_EQ(At(3, 0).ToString(), "BD[Point:[3,0], PND:Unknown, PD:EMPTY]");

    BoardStateInfo filled = At(0, 0).GetStateInfo();
    EXPECT_EQ(filled.PD(), At(0, 0).PD());
    EXPECT_EQ(filled.PieceColor(), 0);
    EXPECT_EQ(filled.PanelDurability(), 0);
    EXPECT_EQ(filled.ShadedDurability(), -1);
    BoardStateInfo empty = At(1, 0).GetStateInfo();
    EXPECT_EQ(empty.PD(), nullptr);
    // An empty cell reports colour 0 just as the red piece above does, so PD has to be checked
    // before the colour means anything.
    EXPECT_EQ(empty.PieceColor(), 0);
    EXPECT_EQ(empty.FallBackTime(), 0);
    // A null board is reported in the log and the constructor still returns.
    BoardStateInfo none(nullptr);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_BoardStateInfo.BoardStateInfo_:_board_is_null"));
}

}  // namespace
