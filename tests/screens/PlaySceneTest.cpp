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
    // A cell is written as a colour, or as a kind and a colour joined by a colon. Printing leaves
    // one mark each: the kind if there is one, else the colour, so "H:r V:g B:b S:y o r r . ."
    // comes out as "HVBSorr..".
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
    // Blanks before, after and between the entries are allowed. Both coordinates run from 0 to 8,
    // so 8,8-8,7 is a drag in the last corner.
    auto moves = ParsePlayMoves("  3,4-4,4 0,0-0,1 8,8-8,7 ", &error);
    ASSERT_TRUE(moves) << error;
    ASSERT_EQ(moves->size(), 3u);
    EXPECT_EQ((*moves)[0].from, Point(3, 4));
    EXPECT_EQ((*moves)[0].to, Point(4, 4));
    EXPECT_EQ((*moves)[2].to, Point(8, 7));
    // Covers empty lists, drags of two steps, diagonally or onto the same cell, cells off the
    // board, unfinished or overlong entries, wrong separators and unknown names. "Hammer" fails
    // because names are matched by case.
    for (const char* bad : {"", " ", "3,4-5,4", "3,4-4,5", "3,4-3,4", "9,0-8,0", "0,-1-0,0", "3,4,",
                            "3,4-4,4,", "a,b-c,d", "3;4-4;4", "3,4-4,4-5,4", "9,4", "4,-1", "3,4-",
                            "bomb", "Hammer", "hammer2", "next,1"}) {
        // Emptied each time, so that a message left by the entry before cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(ParsePlayMoves(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Taps and presses stand between the drags, each as its own entry in the order given.
TEST(PlayMoves, TapsAndPressesByNameMixWithDrags) {
    std::string error;
    auto moves = ParsePlayMoves("hammer 4,6 3,4-4,4 swipe 0,0-0,1 next skip ok vertical horizontal 8,0", &error);
    ASSERT_TRUE(moves) << error;
    using Kind = PlayMove::Kind;
    const std::vector<std::pair<Kind, std::string>> want = {
        {Kind::Press, "hammer"}, {Kind::Tap, "4,6"},        {Kind::Swap, "3,4-4,4"},   {Kind::Press, "swipe"},
        {Kind::Swap, "0,0-0,1"}, {Kind::Press, "next"},     {Kind::Press, "skip"},     {Kind::Press, "ok"},
        {Kind::Press, "vertical"}, {Kind::Press, "horizontal"}, {Kind::Tap, "8,0"}};
    ASSERT_EQ(moves->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const PlayMove& m = (*moves)[i];
        EXPECT_EQ(m.kind, want[i].first) << i;
        std::string text = m.kind == Kind::Press ? m.press : m.from.ToString();
        if (m.kind == Kind::Press) {
            EXPECT_EQ(text, want[i].second) << i;
            EXPECT_TRUE(PlayMove::PressPath(m.press)) << m.press;
        } else {
            // Writes the move back in the form it was given: one cell for a tap, two joined by a
            // dash for a drag.
            const std::string coords = std::to_string(m.from.x) + "," + std::to_string(m.from.y) +
                                       (m.kind == Kind::Swap ? "-" + std::to_string(m.to.x) + "," + std::to_string(m.to.y) : "");
            EXPECT_EQ(coords, want[i].second) << i;
        }
    }
    EXPECT_EQ(*PlayMove::PressPath("hammer"), "PlayOverlay/Hammer");
    EXPECT_EQ(*PlayMove::PressPath("ok"), "Tutorial/OK");
    // One misspelt name refuses the whole list, though the two entries before it are valid, and
    // the message quotes the word at fault.
    EXPECT_FALSE(ParsePlayMoves("hammer 4,4 hamer", &error));
    EXPECT_NE(error.find("\"hamer\" is not a press"), std::string::npos) << error;
}

}  // namespace
