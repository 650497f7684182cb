// The play scene's driver pieces: the board as the JSON lines print it, the move list, and the
// direct exchange that stands in for the swap input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "screens/PlayScene.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

class PlaySceneTest : public support::BoardTest {
  protected:
    PlaySceneTest() { support::AddStandInKinds(*pieceManager); }
};

TEST_F(PlaySceneTest, TheBoardPrintsTopRowFirstWithOneMarkACell) {
    Load(R"(
        r y g b p o . # _
        H:r V:g B:b S:y o r r . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        g . . . . . . . b
    )");
    const std::vector<std::string> rows = BoardRows(GM());
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "rygbpo.#_");
    EXPECT_EQ(rows[1], "HVBSorr..");
    EXPECT_EQ(rows[8], "g.......b");
    EXPECT_EQ(GameStateName(GM()), "PENDING");
}

TEST(PlayMoves, AListOfDragsBetweenNeighboursIsReadAndAnythingElseRefused) {
    std::string error;
    auto moves = ParsePlayMoves("  3,4-4,4 0,0-0,1 8,8-8,7 ", &error);
    ASSERT_TRUE(moves) << error;
    ASSERT_EQ(moves->size(), 3u);
    EXPECT_EQ((*moves)[0].from, Point(3, 4));
    EXPECT_EQ((*moves)[0].to, Point(4, 4));
    EXPECT_EQ((*moves)[2].to, Point(8, 7));
    for (const char* bad : {"", " ", "3,4-5,4", "3,4-4,5", "3,4-3,4", "9,0-8,0", "0,-1-0,0", "3,4",
                            "3,4-4,4,", "a,b-c,d", "3;4-4;4", "3,4-4,4-5,4"}) {
        error.clear();
        EXPECT_FALSE(ParsePlayMoves(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(PlaySceneTest, TheDirectExchangeMakesOnlyASwapWithARunAndCountsIt) {
    Load(R"(
        r y g b p o r y g
        g b p o r y g b p
        p o r y g b p o r
        y g b p o r y g b
        o r y g b p o r y
        b p o r y g b p o
        r y g b p o r y g
        g b p r r y g b p
        y r r g b p o r y
    )");
    KeepPlaying();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    // Two red pairs a swap apart, at (1,0),(2,0) and (3,1),(4,1); (0,0)-(1,0) makes no run.
    EXPECT_FALSE(ExchangePieces(GM(), At(0, 0), At(1, 0)));
    EXPECT_EQ(GM().Moves(), 0);
    EXPECT_EQ(Mark(0, 0), "y");

    Board* from = nullptr;
    Board* to = nullptr;
    ASSERT_TRUE(SuggestedMove(GM(), from, to)) << GM().ToString();
    // The first cell in list order with a candidate: the bottom row's red up beside (3,1) and (4,1).
    EXPECT_EQ(from->PT(), Point(2, 0));
    EXPECT_EQ(to->PT(), Point(2, 1));
    // Dragged from the other end: the run is the partner's, and the swap is made all the same.
    EXPECT_TRUE(ExchangePieces(GM(), At(3, 0), At(3, 1)));
    EXPECT_EQ(GM().Moves(), 1);
    // Not again before the board has settled.
    EXPECT_FALSE(ExchangePieces(GM(), At(3, 0), At(3, 1)));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(GM().Moves(), 1);
    EXPECT_GT(GM().Score(), 0);
}

}  // namespace
