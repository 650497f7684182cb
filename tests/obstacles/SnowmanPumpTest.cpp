// The snowman growth: where one new snowman may grow and from which source, the seeded choice, the
// durability it copies, the moves that grow none, and a growth cut short by a new level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/MysteryPiece.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/SnowmanPanel.h"
#include "screens/PlayOverlayHandler.h"
#include "support/PlayFixture.h"
#include "support/TestKinds.h"

namespace {

using PN = PanelDefinition::PanelType;
using MISSION = PlayOverlayHandler::MISSION;

struct ByCell {
    bool operator()(Point a, Point b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};
using Cells = std::set<Point, ByCell>;

class SnowmanPumpTest : public support::ObstacleTest {
  protected:
    SnowmanPumpTest() {
        SnowmanPanel::IsCreatedThisTurn(false);
        SnowmanPanel::ResetDestroyedCount();
    }
    ~SnowmanPumpTest() override { LSCommon::LSTool::UseSeed(false); }

    // The snowman cells of the board.
    Cells Snowmen() {
        Cells out;
        for (Board* bd : GM().Boards())
            if (bd->PND() && bd->PND()->panelType == PN::SNOWMAN) out.insert(bd->PT());
        return out;
    }
};

// With the move's flags clear, the step grows one snowman on a neighbour above, below, left or right
// of a source: the caramels' first, the snowmen's only when no caramel has a place to grow into. A
// normal piece, a time bomb or a mystery piece is replaced; an empty, caged, special, blocker or
// snowy neighbour is never taken, nor does a caged source spread. The new snowman copies the
// durability of the first source, in board order, that reaches it; the choice is the seeded one.
TEST_F(SnowmanPumpTest, OneSnowmanGrowsOnANeighbourOfTheFirstKindOfSourceThatHasOne) {
    struct Case {
        const char* name;
        const char* picture;  // rows 2..0
        Cells targets;
        int durability;
    } cases[] = {
        {"a caramel's neighbours, not the snowman's",
         ". . . . . . . . .\n"
         ". r C g . . . . .\n"
         ". . b . . S1 y . .",
         {{1, 1}, {3, 1}, {2, 0}},
         0},
        {"a caged caramel leaves it to the snowman",
         ". . . . . . . . .\n"
         ". r W1C g . . . . .\n"
         ". . b . . S1 y . .",
         {{6, 0}},
         0},
        {"no fitting neighbour of the caramel: a bomb, a mystery, a normal piece by the snowman",
         ". . F1 . . . . . .\n"
         ". H:r C J . T:r . . .\n"
         ". . W1b . M:g S3 y . .",
         {{5, 1}, {4, 0}, {6, 0}},
         2},
        {"two snowmen reach one cell: the first in board order decides",
         ". . . . . . . . .\n"
         ". . . . . . . . .\n"
         ". . . S1 r S3 . . .",
         {{4, 0}},
         0},
        {"the same two the other way round",
         ". . . . . . . . .\n"
         ". . . . . . . . .\n"
         ". . . S3 r S1 . . .",
         {{4, 0}},
         2},
        {"a caged snowman never spreads",
         ". . . . . . . . .\n"
         ". . . . . . . . .\n"
         ". . . . . W1S1 y . .",
         {},
         0},
        {"nothing to grow into",
         ". . . . . . . . .\n"
         ". . . . . # . . .\n"
         ". . . . . S1 . . .",
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cells chosen;
        for (int seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            Point first{-1, -1};
            for (int again = 0; again < 2; ++again) {
                LSCommon::LSTool::UseSeed(true);
                LSCommon::LSTool::Seed(seed);
                LoadObstacles(c.picture);
                const Cells before = Snowmen();
                EXPECT_EQ(GM().snowmanPump->Next(), GM().colorChangerPump.get());
                Cells grown;
                for (Point p : Snowmen())
                    if (!before.count(p)) grown.insert(p);
                if (c.targets.empty()) {
                    EXPECT_TRUE(grown.empty());
                    break;
                }
                ASSERT_EQ(grown.size(), 1u);
                const Point at = *grown.begin();
                EXPECT_TRUE(c.targets.count(at)) << at.ToString();
                Board& bd = At(at.x, at.y);
                EXPECT_FALSE(bd.IsFilled());
                EXPECT_EQ(bd.Panel()->Durability(), c.durability);
                EXPECT_EQ(bd.State(), Board::STATE::SWAP) << "held while it grows";
                Frames(40);
                EXPECT_TRUE(bd.IsStable());
                if (again == 0) first = at;
                EXPECT_EQ(at, first) << "the same seed, the same cell";
                chosen.insert(at);
            }
        }
        EXPECT_EQ(chosen, c.targets) << "every fitting cell is chosen for some seed";
    }
}

// In play: no growth after a level's first move, unless a caramel broke in it; one snowman after
// each later move, but none in a move that hit a snowman, even one that stands, or in which a
// mystery piece became a snowman.
TEST_F(SnowmanPumpTest, WhichMovesGrowASnowman) {
    const Point kLower[2] = {{1, 1}, {1, 0}};  // the red run along the bottom row
    const Point kUpper[2] = {{7, 7}, {7, 8}};  // the red run along the top row
    struct Case {
        const char* name;
        std::vector<std::pair<Point, std::string>> marks;
        bool lowerFirst;
        size_t afterFirst, afterSecond;
    } cases[] = {
        {"none after the first move, one after the second", {{{4, 4}, "S1"}}, false, 1, 2},
        {"a caramel broken in the first move", {{{4, 4}, "S1"}, {{0, 1}, "C"}}, true, 3, 4},
        {"a move that hits a snowman that stands", {{{4, 4}, "S1"}, {{2, 1}, "S2"}}, false, 2, 2},
        {"a move whose mystery becomes a snowman", {{{4, 4}, "S1"}, {{0, 0}, "M:r"}}, false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string picture = support::kTwoRedMoves;
        for (const auto& [pt, mark] : c.marks) picture = support::WithMark(picture, pt, mark);
        ASSERT_TRUE(PlayObstacles(picture, {Goal(MISSION::COLLECT_JEWEL, 40)}));
        GM().CurrentLevel->randomchangerConvertProbability = std::vector<int>{0, 0, 0, 0, 0, 10};
        EXPECT_TRUE(SnowmanPanel::IsCreatedThisTurn()) << "set by the level reset";
        const Point* first = c.lowerFirst ? kLower : kUpper;
        const Point* second = c.lowerFirst ? kUpper : kLower;
        Move(first[0], first[1]);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Snowmen().size(), c.afterFirst) << GM().ToString();
        Move(second[0], second[1]);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Snowmen().size(), c.afterSecond) << GM().ToString();
        EXPECT_EQ(SnowmanPanel::DestroyedCount(), 0);
        EXPECT_FALSE(SnowmanPanel::IsCreatedThisTurn());
    }
}

// A new level while a snowman grows: the growth's end changes nothing on the new board.
TEST_F(SnowmanPumpTest, AGrowthCutShortByANewLevelLeavesTheNewBoardAlone) {
    LoadObstacles(support::WithMark(support::kFullWithoutRun, {4, 4}, "S1"));
    ASSERT_EQ(GM().snowmanPump->Next(), GM().colorChangerPump.get());
    ASSERT_EQ(Snowmen().size(), 2u);
    Frames(5);
    LoadObstacles(support::kFullWithoutRun);
    Frames(40);
    EXPECT_TRUE(Snowmen().empty());
    for (Board* bd : GM().Boards()) EXPECT_TRUE(bd->IsStable()) << bd->PT().ToString();
}

}  // namespace
