// The line searches through one cell that the match step, swap test, hints and shuffle share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameManager.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;
using D = SLF_DIRECTION;

// Colour index of the pieces drawn as r; blue, drawn as b, is 3.
constexpr int kRed = 0;

class RunSearchTest : public BoardTest {
  protected:
    // Turns cells into point strings in list order, so a comparison also checks the order and a
    // failure prints coordinates rather than addresses.
    std::vector<std::string> Cells(const std::vector<Board*>& list) {
        std::vector<std::string> out;
        for (Board* bd : list) out.push_back(bd->PT().ToString());
        return out;
    }
    std::string P(int x, int y) { return Point(x, y).ToString(); }
};

TEST_F(RunSearchTest, RowListsNearestFirstLeftThenRight) {
    // From x 4 the left walk takes 3 and 2 and stops at the empty cell 1; the right walk takes 5
    // and stops at the blue piece.
    Load("b . r r g r b . .");
    EXPECT_EQ(Cells(GM().GetRowMatchableBoards(&At(4, 0), kRed, D::NONE)),
              (std::vector<std::string>{P(3, 0), P(2, 0), P(5, 0)}));
    // The start's own colour does not matter; a blue run stops at the first other colour.
    EXPECT_TRUE(GM().GetRowMatchableBoards(&At(4, 0), 3, D::NONE).empty());
}

TEST_F(RunSearchTest, TwoCellsMakeARunOneDoesNot) {
    struct Case {
        const char* row;
        size_t cells;
    };
    // The start cell is not in the result, so two reds beside it make three with it. They may lie
    // one on each side, as in the first case; a single red is dropped and the list comes back
    // empty.
    const Case cases[] = {
        {". . . r g r . . .", 2},
        {". . . r g b . . .", 0},
        {". . r r g . . . .", 2},
        {". . . . g r r r r", 4},
    };
    for (const Case& c : cases) {
        Load(c.row);
        EXPECT_EQ(GM().GetRowMatchableBoards(&At(4, 0), kRed, D::NONE).size(), c.cells) << c.row;
    }
}

TEST_F(RunSearchTest, AnUnsettledCellStopsTheWalk) {
    // The cell next to the start is red but cannot match; two more reds lie beyond it.
    for (Board::STATE state : {Board::STATE::SWAP, Board::STATE::WAIT_DESTROY, Board::STATE::DROP}) {
        const char* row = ". r r r g . . . .";
        Load(row);
        // The state is set by hand on the nearest red, at x 3. Without the stop, the walk would go
        // on to the reds at 2 and 1 and report a run.
        At(3, 0).State(state);
        // Here the direction is the way to walk. In the row and column searches it is the side to
        // leave out.
        EXPECT_TRUE(GM().GetSameColorBoards(&At(4, 0), kRed, D::LEFT).empty()) << static_cast<int>(state);
        EXPECT_TRUE(GM().GetRowMatchableBoards(&At(4, 0), kRed, D::NONE).empty()) << static_cast<int>(state);
        At(3, 0).State(Board::STATE::STABLE);
    }
}

TEST_F(RunSearchTest, TheExceptDirectionSkipsOnlyItsSide) {
    Load(R"(
        . . . . r . . . .
        . . . . r . . . .
        . . r r g r r . .
        . . . . r . . . .
    )");
    // The start is the green cell in the second line from the bottom, with one red below it and
    // two above.
    Board* bd = &At(4, 1);
    EXPECT_EQ(Cells(GM().GetRowMatchableBoards(bd, kRed, D::LEFT)),
              (std::vector<std::string>{P(5, 1), P(6, 1)}));
    // UP is no side of a row, so nothing is skipped and all four reds are found.
    EXPECT_EQ(GM().GetRowMatchableBoards(bd, kRed, D::UP).size(), 4u);
    // The column lists the cell below first, then those above from near to far.
    EXPECT_EQ(Cells(GM().GetColMatchableBoards(bd, kRed, D::NONE)),
              (std::vector<std::string>{P(4, 0), P(4, 2), P(4, 3)}));
    // Without the lower side the two reds above still suffice.
    EXPECT_EQ(Cells(GM().GetColMatchableBoards(bd, kRed, D::DOWN)),
              (std::vector<std::string>{P(4, 2), P(4, 3)}));
}

TEST_F(RunSearchTest, TheSwapTestLeavesTheMovingPiecesSideOut) {
    Load(". . r r g r r . .");
    // A piece that moves into a cell leaves its old place, so the side it came from must not
    // count. The reds at 6 and 5 lie to the left of cell 7; skipping that side leaves nothing.
    EXPECT_FALSE(GM().CanBeMatched(&At(7, 0), kRed, D::LEFT));  // the reds are on the skipped side
    EXPECT_TRUE(GM().CanBeMatched(&At(7, 0), kRed, D::RIGHT));
    EXPECT_FALSE(GM().CanBeMatched(&At(1, 0), kRed, D::RIGHT));
    EXPECT_TRUE(GM().CanBeMatched(&At(1, 0), kRed, D::LEFT));
    EXPECT_TRUE(GM().IsMatchableBoardByColor(&At(4, 0), kRed, D::NONE));
    EXPECT_FALSE(GM().IsMatchableBoardByColor(&At(8, 0), kRed, D::NONE));  // empty cell
}

TEST_F(RunSearchTest, AFixedCellIsNoCandidateEvenWithARunAround) {
    Load(". . r r Lg r r . .");
    // CanBeMatched looks only at the neighbours, two reds on each side. IsMatchableBoardByColor
    // also asks whether the cell itself can take part, and the lock rules that out.
    EXPECT_TRUE(GM().CanBeMatched(&At(4, 0), kRed, D::NONE));
    EXPECT_FALSE(GM().IsMatchableBoardByColor(&At(4, 0), kRed, D::NONE));
}

TEST_F(RunSearchTest, NoStartingCellIsReported) {
    Load(". . . . . . . . .");
    // A null start gives an empty list plus a logged assertion, so the caller carries on.
    EXPECT_TRUE(GM().GetSameColorBoards(nullptr, kRed, D::LEFT).empty());
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_GameManager.GetSameColorBoards_:_Board_is_null."));
}

}  // namespace
