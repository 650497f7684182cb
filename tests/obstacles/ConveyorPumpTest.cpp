// Belt lines: what one conveyor step does to the pieces on them, how lines are found (also on bad
// data), portal numbers between lines, and the time-bomb counter of a piece that leaves an exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GamePump.h"
#include "obstacles/Conveyor.h"
#include "obstacles/ConveyorControl.h"
#include "obstacles/ConveyorLayer.h"
#include "obstacles/MechanismFixture.h"

namespace {

using support::MechanismTest;

const std::vector<Point> kBottomFive = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};

struct BeltCase {
    const char* name;
    const char* row;    // the bottom row
    bool plate;         // a clockwise plate over (0,0)-(1,1) instead of the bottom belt
    const char* after;  // the belt's cells after one step, in belt order
    bool slides;        // the step waits for slides and then goes back to matching
    std::vector<Point> dropChecks;
};

class ConveyorStepTest : public MechanismTest, public ::testing::WithParamInterface<BeltCase> {};

TEST_P(ConveyorStepTest, OneStepMovesEveryPieceOneCellAlong) {
    const BeltCase& c = GetParam();
    Picture(c.plate ? std::string("y g . . . . . . .\n") + c.row : std::string(c.row));
    std::vector<Point> cells = kBottomFive;
    if (c.plate) {
        Plate({0, 0}, true);
        cells = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    } else {
        Belt(kBottomFive);
    }
    Build();
    ConveyorPump& step = *GM().conveyorPump;
    ASSERT_EQ(step.conveyors.size(), 1u);
    EXPECT_EQ(step.conveyors[0].cells.size(), cells.size());

    GamePump* next = step.Next();
    if (c.slides) {
        EXPECT_EQ(next, &step) << "waits for its slides";
        EXPECT_GT(step.moveCount, 0);
        EXPECT_EQ(RunStep(&step), GM().matchPump.get());
    } else {
        EXPECT_NE(next, &step);
        EXPECT_EQ(step.moveCount, 0);
    }
    EXPECT_EQ(Cells(cells), c.after);
    for (Point p : cells) {
        const bool flagged = std::find(c.dropChecks.begin(), c.dropChecks.end(), p) != c.dropChecks.end();
        EXPECT_EQ(At(p.x, p.y).IsNeedDropCheck(), flagged) << p.ToString();
        EXPECT_TRUE(At(p.x, p.y).IsStable()) << p.ToString();
        if (At(p.x, p.y).IsFilled()) {
            EXPECT_EQ(At(p.x, p.y).Piece()->Position().x, At(p.x, p.y).Position().x) << p.ToString();
        }
    }
    EXPECT_FALSE(Log().ContainsSubstring("Conveyor_error"));
}

INSTANTIATE_TEST_SUITE_P(
    Conveyor, ConveyorStepTest,
    ::testing::Values(
        BeltCase{"EndPieceReentersAtBegin", "r y g b p . . . .", false, "p r y g b", true, {}},
        BeltCase{"EmptyEndLeavesBeginEmpty", "r y g b . . . . .", false, ". r y g b", true, {{0, 0}}},
        BeltCase{"AnyLockedCellStopsTheLine", "r y Lg b p . . . .", false, "r y L1g b p", false, {}},
        BeltCase{"AnEmptyLineDoesNotGoBackToMatching",
                 ". . . . . . . . .",
                 false,
                 ". . . . .",
                 false,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        // Clockwise from the bottom-left: up the left, along the top, down the right.
        BeltCase{"APlateTurns", "r b . . . . . . .", true, "b r y g", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechanismTest, ALevelWithoutBeltsGoesStraightToTheEndOfTurnDecision) {
    Picture("r y g b p . . . .");
    Build();
    EXPECT_TRUE(GM().conveyorPump->conveyors.empty());
    EXPECT_EQ(GM().conveyorPump->Next(), GM().idlePump.get());
}

TEST_F(MechanismTest, TheBeltScrollsOnStraightCellsOnly) {
    Picture("r y g . . . . . .\nb p o . . . . . .");
    Belt({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    Build();
    auto view = [this](int x, int y) {
        return static_cast<ConveyorLayer*>(At(x, y).GetLayer(Board::LAYER::CONVEYOR))->View();
    };
    ASSERT_NE(view(0, 0), nullptr);
    EXPECT_EQ(view(0, 0)->BeltSprite(), "conveyer01");
    EXPECT_EQ(view(1, 0)->BeltSprite(), "conveyer02");
    EXPECT_TRUE(
        view(0, 0)->portals[static_cast<size_t>(ConveyorControl::DIRECTION::LEFT)].get_if()->activeSelf());
    EXPECT_TRUE(
        view(2, 1)->portals[static_cast<size_t>(ConveyorControl::DIRECTION::RIGHT)].get_if()->activeSelf());
    GM().conveyorPump->Next();
    Frames(2);
    EXPECT_TRUE(view(0, 0)->isMoving);
    EXPECT_FALSE(view(1, 0)->isMoving);
    EXPECT_TRUE(view(0, 0)->IsLightIsOn()) << "a piece is coming in";
    RunStep(GM().conveyorPump.get());
    Frames(2);
    EXPECT_FALSE(view(0, 0)->isMoving);
    EXPECT_FALSE(view(0, 0)->IsLightIsOn());
}

// Two lines: A on the bottom row, B on row 2, each three cells long, with their portal numbers.
struct PortalCase {
    const char* name;
    int aIn, aOut, bIn, bOut;
    const char* aAfter;
    const char* bAfter;
    bool reported;
};

class ConveyorPortalTest : public MechanismTest, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(ConveyorPortalTest, MatchingNumbersExchangeExitPieces) {
    const PortalCase& c = GetParam();
    Picture("b p o . . . . . .\n. . . . . . . . .\nr y g . . . . . .");
    Belt({{0, 0}, {1, 0}, {2, 0}}, c.aIn, c.aOut);
    Belt({{0, 2}, {1, 2}, {2, 2}}, c.bIn, c.bOut);
    Build();
    EXPECT_EQ(Log().ContainsSubstring("portal_number"), c.reported);
    EXPECT_EQ(RunStep(GM().conveyorPump.get()), GM().matchPump.get());
    EXPECT_EQ(Cells({{0, 0}, {1, 0}, {2, 0}}), c.aAfter);
    EXPECT_EQ(Cells({{0, 2}, {1, 2}, {2, 2}}), c.bAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Conveyor, ConveyorPortalTest,
    ::testing::Values(PortalCase{"Exchanged", 1, 2, 2, 1, "o r y", "g b p", false},
                      PortalCase{"ExchangedWhicheverIsFoundFirst", 2, 1, 1, 2, "o r y", "g b p", false},
                      PortalCase{"ASelfRingFeedsItself", 3, 3, 0, 0, "g r y", "o b p", false},
                      // A's exit 2 feeds nobody and A's entrance 1 is fed from B, which is not fed
                      // by a number: no ring, so both lines take back their own exit pieces.
                      PortalCase{"AnOpenChainIsIgnored", 1, 2, 0, 1, "g r y", "o b p", true},
                      PortalCase{"AnEntranceWithTwoFeedersIsIgnored", 1, 1, 0, 1, "g r y", "o b p", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechanismTest, ALinkedLineThatCannotMoveHoldsItsWholeRing) {
    Picture("b p Lo . . . . . .\n. . . . . . . . .\nr y g . . . . . .");
    Belt({{0, 0}, {1, 0}, {2, 0}}, 1, 2);
    Belt({{0, 2}, {1, 2}, {2, 2}}, 2, 1);
    Belt({{4, 0}, {5, 0}});
    Build();
    RunStep(GM().conveyorPump.get());
    EXPECT_EQ(Cells({{0, 0}, {1, 0}, {2, 0}}), "r y g") << "no copy of B's exit piece comes in";
    EXPECT_EQ(Cells({{0, 2}, {1, 2}, {2, 2}}), "b p L1o");
}

// Bad data: a belt running into itself, and a belt that leads off onto a cell without a belt.
TEST_F(MechanismTest, DiscoveryStopsAtWalkedBeltAndAtCellsWithoutABelt) {
    Picture(". . . . . . . . .\nr y g . . b . . .");
    auto info = [](int type, int in, int out) {
        ConveyorControl::Info i;
        i.type = type;
        i.dirIn = in;
        i.dirOut = out;
        return i.ToText();
    };
    // (0,0) -> (1,0) -> (2,0) -> (2,1) -> (1,1) -> back down into (1,0).
    BeltCell({0, 0}, info(0, 0, 2));
    BeltCell({1, 0}, info(1, 0, 2));
    BeltCell({2, 0}, info(1, 0, 3));
    BeltCell({2, 1}, info(1, 1, 0));
    BeltCell({1, 1}, info(1, 2, 1));
    // (5,0) leads right onto (6,0), which has no belt.
    BeltCell({5, 0}, info(0, 0, 2));
    Build();
    const auto& lines = GM().conveyorPump->conveyors;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].cells.size(), 5u);
    EXPECT_EQ(lines[1].cells.size(), 1u);
    EXPECT_TRUE(Log().ContainsSubstring("runs_into_belt"));
    EXPECT_TRUE(Log().ContainsSubstring("which_has_no_belt"));
    // What was walked still moves as a line, and the step ends.
    EXPECT_NE(RunStep(GM().conveyorPump.get()), nullptr);
}

TEST_F(MechanismTest, ATimeBombKeepsItsCounterThroughABeltExit) {
    Picture("r y g b p . . . .");
    Bomb({4, 0}, 5, 7);
    Belt(kBottomFive);
    Build();
    RunStep(GM().conveyorPump.get());
    Board& begin = At(0, 0);
    ASSERT_TRUE(begin.IsFilled());
    EXPECT_EQ(begin.PD()->pieceType, PieceDefinition::PieceType::TIME_BOMB);
    EXPECT_EQ(begin.ColorIndex(), 4);
    EXPECT_EQ(begin.Piece()->FallBackTime(), 7);
}

}  // namespace
