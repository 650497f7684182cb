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

}  // namespace
