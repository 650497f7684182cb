// The move tests of the idle step and the shuffle: a swap's runs from both cells, combinations
// through the rule objects, and the cells that can never be swapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

class HintsTest : public support::BoardTest {
  protected:
    HintsTest() { support::AddStandInKinds(*pieceManager); }

    std::vector<Point> Candidates(int x, int y) {
        std::vector<Point> out;
        for (Board* n : GM().GetCandidatesOfMatch(&At(x, y))) out.push_back(n->PT());
        return out;
    }
};

using Pts = std::vector<Point>;

TEST_F(HintsTest, CandidatesAreTheRunsASwapWouldMakeTopBottomLeftRight) {
    // (4,4) red: up into (4,5) meets the reds above; left and right meet the pairs beside; down
    // meets nothing.
    Load(R"(
        . . . . . . . . .
        . . . . r . . . .
        . . . . r . . . .
        . . . . g . . . .
        . r r g r y r r .
        . . . . b . . . .
        . . . . g . . . .
        . . . . g . . . .
        . . . . . . . . .
    )");
    struct Case {
        int x, y;
        Pts expected;
    } cases[] = {
        {4, 4, {{4, 5}, {3, 4}, {5, 4}}},
        // Their partners make no run of their own colour, and empty cells are never partners.
        {4, 5, {}},
        {4, 3, {}},
        {3, 4, {}},
        {8, 8, {}},  // an empty cell
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Candidates(c.x, c.y), c.expected) << Point(c.x, c.y).ToString();
        EXPECT_EQ(GM().HasCandidatesOfMatch(&At(c.x, c.y)), !c.expected.empty())
            << Point(c.x, c.y).ToString();
    }
}

TEST_F(HintsTest, ASwapIsFoundFromBothOfItsCells) {
    Load(R"(
        g r g . . . . . .
        r g r . . . . . .
    )");
    // The green going up and the red coming down each make a run.
    EXPECT_EQ(Candidates(1, 0), (Pts{{1, 1}}));
    EXPECT_EQ(Candidates(1, 1), (Pts{{1, 0}}));
    EXPECT_TRUE(GM().IsSuggestablePieces());
}

TEST_F(HintsTest, ARainbowCombinesWithEveryNeighbourAndTheyWithIt) {
    Load(R"(
        . . . . . . . . .
        . . . . . . . . .
        . r . . . . . . .
        b S:r y . . . . . .
        r g r . . . . . .
    )");
    // No run for the green: it combines with the rainbow above.
    EXPECT_EQ(Candidates(1, 0), (Pts{{1, 1}}));
    // The rainbow does not match: every filled, switchable neighbour combines with it.
    EXPECT_EQ(Candidates(1, 1), (Pts{{1, 2}, {1, 0}, {0, 1}, {2, 1}}));
    EXPECT_EQ(Candidates(1, 2), (Pts{{1, 1}}));
}

TEST_F(HintsTest, ARunNeighbourHidesACombination) {
    Load(R"(
        r r g S:b . . . . .
    )");
    EXPECT_EQ(Candidates(2, 0), (Pts{{3, 0}}));
    // With two greens waiting above, the green's run up hides the rainbow beside it.
    Load(R"(
        g g r . . . . . .
        r r g S:b . . . . .
    )");
    EXPECT_EQ(Candidates(2, 0), (Pts{{2, 1}}));
}

TEST_F(HintsTest, AMatchablePieceThatCannotBeSwappedHasNoCandidates) {
    Load(R"(
        . . . . . . . . .
        r r Lg r S:b . . . .
    )");
    // The locked green matches but cannot be swapped: nothing, not even a combination.
    EXPECT_EQ(Candidates(2, 0), Pts{});
    // The red beside it can only combine with the rainbow.
    EXPECT_EQ(Candidates(3, 0), (Pts{{4, 0}}));
    support::Cage(At(3, 0));
    EXPECT_EQ(Candidates(3, 0), Pts{});
    // The rainbow's left neighbour is caged: it combines with nothing left.
    EXPECT_EQ(Candidates(4, 0), Pts{});
    EXPECT_FALSE(GM().IsSuggestablePieces());
}

TEST_F(HintsTest, IsCombinableAsksBothRuleObjectsAndWantsSettledSwitchableCells) {
    Load(R"(
        . . . . . . . . .
        . . . . . . . . .
        r S:b g S:y Lr S:r B:r V:g .
    )");
    GameManager& gm = GM();
    struct Case {
        Point a, b;
        bool expected;
    } cases[] = {
        {{0, 0}, {1, 0}, true},   // the rainbow's rule, asked second
        {{1, 0}, {0, 0}, true},   // the rainbow's rule, asked first
        {{0, 0}, {2, 0}, false},  // two normal pieces do not combine
        {{1, 0}, {3, 0}, true},   // two rainbows
        {{4, 0}, {5, 0}, false},  // a locked piece is not switchable
        {{5, 0}, {6, 0}, true},   // a blocker combines with a rainbow that takes anything
        {{6, 0}, {7, 0}, false},  // neither rule combines
        {{7, 0}, {8, 0}, false},  // an empty cell
        {{5, 0}, {5, 1}, false},  // a cell that is not settled
    };
    At(5, 1).ResetPiece(gm.GetPieceDefinition(0), 0);
    At(5, 1).State(Board::STATE::SWAP);
    for (const Case& c : cases)
        EXPECT_EQ(gm.IsCombinable(gm.Item(c.a), gm.Item(c.b)), c.expected)
            << c.a.ToString() << " " << c.b.ToString();
    EXPECT_FALSE(gm.IsCombinable(nullptr, gm.Item(1, 0)));
}

TEST_F(HintsTest, EachCallGivesItsOwnList) {
    Load(R"(
        g r g . . . . . .
        r g r . . . . . .
    )");
    std::vector<Board*> first = GM().GetCandidatesOfMatch(&At(1, 0));
    std::vector<Board*> second = GM().GetCandidatesOfMatch(&At(1, 1));
    EXPECT_EQ(first, std::vector<Board*>{&At(1, 1)});
    EXPECT_EQ(second, std::vector<Board*>{&At(1, 0)});
}

TEST_F(HintsTest, ABoardWithoutAMoveHasNoSuggestablePieces) {
    Load(R"(
        r g b r g b . . .
        g b r g b r . . .
    )");
    EXPECT_FALSE(GM().IsSuggestablePieces());
    Load(R"(
        r g b r g b . . .
        g b r g b S:r . . .
    )");
    EXPECT_TRUE(GM().IsSuggestablePieces());
}

}  // namespace
