#include "board/LinePiece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/NormalPiece.h"
#include "screens/ItemHandler.h"
#include "support/BoardFixture.h"
#include "support/HitStandIns.h"

namespace {

using support::BoardTest;

// The line pieces come from the scene settings, after the normal piece.
class LinePieceTest : public BoardTest {
  protected:
    HorizontalPiece* horizontal = nullptr;
    VerticalPiece* vertical = nullptr;
    LinePieceTest() {
        horizontal = pieceManager->GetComponent<HorizontalPiece>();
        vertical = pieceManager->GetComponent<VerticalPiece>();
    }
    std::string Row(int y) {
        std::string out;
        for (int x = 0; x < 9; ++x) out += Mark(x, y) + " ";
        return out;
    }
};

// A row run of four makes the column-clearing piece on the swapped cell, a column run of four the
// row-clearing one (which then falls to the bottom of its emptied column).
TEST_F(LinePieceTest, AFourRunMakesTheCrossingLinePieceOnTheSwappedCell) {
    struct Case {
        const char* picture;
        Point a, b, born;
        std::string mark;
    } cases[] = {
        {R"(
            o y b p g o y b p
            g b r p o y b g p
            r r g r y b p o y
         )",
         {2, 0},
         {2, 1},
         {2, 0},
         "2:r"},
        {R"(
            r b g o y p b g p
            r y b p g o y b p
            g r y p o y b g p
            r b g o y p b o y
         )",
         {0, 1},
         {1, 1},
         {0, 0},
         "1:r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        Load(c.picture);
        KeepPlaying();
        Play();
        Frames(2);
        // Only the two swapped cells are offered.
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
        Move(c.a, c.b);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Mark(c.born.x, c.born.y), c.mark);
    }
}

// From its own cell outward, the k-th cell of a side goes at 0.1 + 0.05 k s; a cell already going
// keeps its slot.
TEST_F(LinePieceTest, TheWalkHitsCellByCellOutward) {
    Load(R"(
        r y g b p o r y g
        g b p o r y g b p
    )");
    std::vector<Board*> cells;
    for (int x = 1; x < 9; ++x) cells.push_back(&At(x, 0));
    At(3, 0).Hit(false, false, 0, false, nullptr, false, -1, nullptr);
    horizontal->DestroyBySequencial(cells, 0.05f, 0.1f);
    std::vector<int> gone(9, -1);
    for (int f = 1; f <= 60; ++f) {
        Frames(1);
        for (int x = 1; x < 9; ++x)
            if (gone[x] < 0 && !At(x, 0).IsFilled()) gone[x] = f;
    }
    EXPECT_LE(gone[3], 2);
    EXPECT_GE(gone[1], 6);
    EXPECT_LE(gone[1], 8);
    for (int x = 2; x < 9; ++x) {
        if (x != 3) {
            EXPECT_EQ(gone[x], gone[1] + 3 * (x - 1)) << x;
        }
    }
    EXPECT_EQ(Mark(0, 0), "g");
    EXPECT_EQ(Row(1), "r y g b p o r y g ");
}

// A destroyed line piece clears its row or column, not its own cell twice; a birth on a cell
// holding a line piece fires it.
TEST_F(LinePieceTest, ThePowerClearsTheRowOrTheColumn) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Load(R"(
            r y g b p o r y g
            g b p o V:r y g b p
            o r y g H:b p o r y
        )");
        if (way == 0) At(4, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        if (way == 1) At(4, 1).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        if (way == 2) {
            Board* bd = &At(4, 0);
            std::vector<Board*> x, y;
            int score = 0;
            vertical->SpecialBirth(bd, x, y, score);
        }
        Frames(60);
        if (way == 1) {
            // The column's walk reaches the horizontal piece, whose row goes in turn.
            EXPECT_EQ(Row(0), ". . . . . . . . . ");
            EXPECT_EQ(Mark(4, 2), ".");
            EXPECT_EQ(Mark(4, 1), ".");
        } else {
            EXPECT_EQ(Row(0), (way == 2 ? ". . . . 2:b . . . . " : ". . . . . . . . . "));
            EXPECT_EQ(Mark(4, 1), "2:r");
            EXPECT_EQ(Mark(4, 2), "p");
        }
        EXPECT_EQ(Mark(3, 1), "o");
    }
}

// Line + line in either drag order: the acting rule object is the line's, the wait 0.1 s, both
// pieces go without their own powers and the row and column through the target go.
TEST_F(LinePieceTest, LinePlusLineClearsTheRowAndColumnOfTheTarget) {
    for (bool horizontalActs : {true, false}) {
        SCOPED_TRACE(horizontalActs);
        Load(R"(
            r y g b p o r y g
            g b p o H:r y g b p
            o r y g V:b p o r y
        )");
        Board* h = &At(4, 1);
        Board* v = &At(4, 0);
        Board* from = horizontalActs ? h : v;
        Board* to = horizontalActs ? v : h;
        EXPECT_TRUE(from->PD()->IsCombinable(from->Piece(), to->Piece()));
        const int64_t before = GM().Score();
        EXPECT_FLOAT_EQ(from->PD()->PerformCombinationPower(from, to, from->Piece(), to->Piece()), 0.1f);
        Frames(60);
        const int ty = to->PT().y;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (x == 4 || y == ty) {
                    EXPECT_EQ(Mark(x, y), ".") << x << "," << y;
                }
            }
        }
        // The other line's row survives: neither piece fired its own power.
        const int other = ty == 0 ? 1 : 0;
        EXPECT_EQ(Mark(0, other), other == 1 ? "g" : "o");
        EXPECT_GE(GM().Score() - before, 50);
    }
}

// The pair's delayed score belongs to its level.
TEST_F(LinePieceTest, ACombinationOfAResetLevelScoresNothingMore) {
    Load(R"(
        g b p o H:r y g b p
        o r y g V:b p o r y
    )");
    horizontal->PerformCombinationPower(&At(4, 1), &At(4, 0), At(4, 1).Piece(), At(4, 0).Piece());
    GameManager::NextLevelGeneration();
    const int64_t before = GM().Score();
    Frames(30);
    EXPECT_EQ(GM().Score(), before);
}

// Jollyfish in a line's walk from (0, 0) to the right: an uncaged one next to the line is passed
// over (the next cell takes the first slot) unless the hammer is in use, when it is hit and ends
// the walk; a farther uncaged one is hit and ends the walk; a caged one only loses a cage layer
// and the walk goes on.
TEST_F(LinePieceTest, TheWalkStopsAtTheFirstUncagedJollyfishButPassesANeighbour) {
    using PT = PieceDefinition::PieceType;
    struct Placed {
        int x;
        PT type;
        bool caged;
    };
    struct Case {
        const char* name;
        std::vector<Placed> jollyfish;
        bool hammer;
        const char* row;
        int firstHitX;  // the cell hit in the first slot
    } cases[] = {
        {"a neighbour is passed over", {{1, PT::JOLLYFISH, false}}, false, "r 26:r . . . . . . . ", 2},
        {"the hammer hits the neighbour and stops",
         {{1, PT::JOLLYFISH, false}},
         true,
         "r . g b p o r y g ",
         1},
        {"a farther one ends the walk", {{4, PT::JOLLYFISH, false}}, false, "r . . . . o r y g ", 1},
        {"the two-layer kind ends it too", {{4, PT::JOLLYFISH_2, false}}, false, "r . . . 26:r o r y g ", 1},
        {"a caged one keeps the walk going", {{4, PT::JOLLYFISH, true}}, false, "r . . . 26:r . . . . ", 1},
        {"passed neighbour, stopped farther",
         {{1, PT::JOLLYFISH, false}, {4, PT::JOLLYFISH, false}},
         false,
         "r 26:r . . . o r y g ",
         2},
    };
    // Outlives the cages, which the next board's set-up gives back.
    support::Journal journal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"(
            g b p o r y g b p
            r y g b p o r y g
        )");
        for (const Placed& j : c.jollyfish) {
            Board& bd = At(j.x, 0);
            bd.ResetPiece(GM().GetPieceDefinition(j.type), 0);
            if (j.caged) bd.SetLayer(Board::LAYER::CAGE, std::make_shared<support::TestCage>(journal, 2));
        }
        ItemHandler::IsHammerUsing = c.hammer;
        horizontal->PerformLinePower(&At(0, 0), SLF_DIRECTION::RIGHT);
        ItemHandler::IsHammerUsing = false;
        int firstGone = -1;
        for (int f = 1; f <= 60 && firstGone < 0; ++f) {
            Frames(1);
            if (!At(c.firstHitX, 0).IsFilled()) firstGone = f;
        }
        // The first slot is 0.1 s, some six frames at 1/60 s.
        EXPECT_GE(firstGone, 6);
        EXPECT_LE(firstGone, 8);
        Frames(60);
        EXPECT_EQ(Row(0), c.row);
        EXPECT_EQ(Row(1), "g b p o r y g b p ");
        for (const Placed& j : c.jollyfish) {
            if (!j.caged) continue;
            auto* cage = dynamic_cast<support::TestCage*>(At(j.x, 0).GetLayer(Board::LAYER::CAGE));
            ASSERT_NE(cage, nullptr);
            EXPECT_EQ(cage->durability, 1);
        }
    }
}

}  // namespace
