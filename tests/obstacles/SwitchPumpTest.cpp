// Switch groups: one step passes every group's pieces one position on, in Index order; and in play
// the groups turn once a move, also when a belt starts a second cascade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GamePump.h"
#include "obstacles/MechanismFixture.h"
#include "obstacles/SwitchPanel.h"

namespace {

using support::MechanismTest;

TEST_F(MechanismTest, AStepPassesEachGroupsPiecesOnInIndexOrder) {
    // Group 7: Index 2, 0, 1 in board order; group 3: one cell; group 5: a caged piece and an empty cell.
    Picture("W1o . . . . . . . .\nr y g . b . . p .");
    SwitchCell({0, 0}, 7, 2);
    SwitchCell({1, 0}, 7, 0);
    SwitchCell({2, 0}, 7, 1);
    SwitchCell({4, 0}, 3, 0);
    SwitchCell({0, 1}, 5, 0);
    SwitchCell({7, 1}, 5, 1);
    SwitchCell({7, 0}, 5, 2);
    Build();
    SwitchPump& step = *GM().switchPump;
    ASSERT_EQ(step.switchGroups.size(), 3u);
    EXPECT_EQ(step.switchGroups[0].first, 7) << "groups in the order first met";
    EXPECT_EQ(step.switchGroups[0].second, (std::vector<Board*>{&At(1, 0), &At(2, 0), &At(0, 0)}));
    engine::GameObject* single = At(4, 0).Piece()->GO();

    EXPECT_EQ(step.Next(), &step);
    EXPECT_EQ(step.moveCount, 7);
    EXPECT_EQ(RunStep(&step), GM().penguinJumpPump.get());
    // Index 0 -> 1 -> 2 -> 0.
    EXPECT_EQ(Cells({{1, 0}, {2, 0}, {0, 0}}), "r y g");
    EXPECT_EQ(LayerMark(4, 0), "b");
    EXPECT_EQ(At(4, 0).Piece()->GO(), single);
    EXPECT_NEAR(single->transform().localScale().x, At(4, 0).Piece()->OrgScale().x, 1e-4)
        << "grown back to the cell's size";
    // The caged orange leaves its cage, which stays and now holds nothing; the empty cell passes on
    // its emptiness.
    EXPECT_EQ(Cells({{0, 1}, {7, 1}, {7, 0}}), "W1p o .");
    for (Board* bd : GM().Boards())
        if (dynamic_cast<SwitchPanel*>(bd->PND())) {
            EXPECT_TRUE(bd->IsNeedDropCheck()) << bd->PT().ToString();
            EXPECT_TRUE(bd->IsNeedMatchCheck()) << bd->PT().ToString();
            EXPECT_TRUE(bd->IsStable()) << bd->PT().ToString();
        }
}

TEST_F(MechanismTest, ALevelWithoutSwitchCellsGoesStraightToThePenguinJump) {
    Picture("r y g b p . . . .");
    Build();
    EXPECT_EQ(GM().switchPump->Next(), GM().penguinJumpPump.get());
}

// A move with a switch group and a belt that moves: the once-per-move steps run once, the belt's
// move starts a second cascade, and the group has turned by one position.
TEST_F(MechanismTest, GroupsTurnOnceAMoveAlsoWhenABeltStartsASecondCascade) {
    engine::UniformRandom::Seed(7);
    LSCommon::LSTool::Seed(7);
    BeltCascadeBoard();
    Build();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    const std::string before = Cells({{0, 1}, {1, 1}, {2, 1}});
    // The orange comes down beside two others.
    const std::vector<PUMP_STATE> entered = MoveAndRecordSteps({8, 0}, {8, 1}, 1200);
    auto count = [&](PUMP_STATE s) { return std::count(entered.begin(), entered.end(), s); };
    EXPECT_EQ(count(PUMP_STATE::SWITCH), 1);
    EXPECT_EQ(count(PUMP_STATE::CONVEYOR), 1);
    auto conveyor = std::find(entered.begin(), entered.end(), PUMP_STATE::CONVEYOR);
    ASSERT_NE(conveyor, entered.end());
    EXPECT_NE(std::find(conveyor, entered.end(), PUMP_STATE::MATCH), entered.end()) << "a second cascade";
    EXPECT_FALSE(GM().PlayMoved());
    EXPECT_NE(Cells({{0, 1}, {1, 1}, {2, 1}}), before);
}

}  // namespace

namespace {

// A level reset while belts slide and groups turn: nothing of the old move reaches the new level.
struct ResetCase {
    const char* name;
    bool belt;
};

class MidMoveResetTest : public support::MechanismTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(MidMoveResetTest, TheNewLevelIsLeftAlone) {
    const bool belt = GetParam().belt;
    auto draw = [&] {
        Picture("r y g b p . . . .");
        if (belt) {
            Belt({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
        } else {
            for (int x = 0; x < 5; ++x) SwitchCell({x, 0}, 1, x);
        }
    };
    draw();
    Build();
    GamePump* step = belt ? static_cast<GamePump*>(GM().conveyorPump.get()) : GM().switchPump.get();
    ASSERT_EQ(step->Next(), step);
    Frames(belt ? 20 : 10);
    draw();
    Build();
    Frames(90);
    EXPECT_EQ(Cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), "r y g b p");
    for (int x = 0; x < 5; ++x) {
        EXPECT_TRUE(At(x, 0).IsStable());
        EXPECT_FLOAT_EQ(At(x, 0).Piece()->Position().x, At(x, 0).Position().x);
    }
    const int pending = belt ? GM().conveyorPump->moveCount : GM().switchPump->moveCount;
    EXPECT_EQ(pending, 0);
    EXPECT_NE(RunStep(step), nullptr) << "the new level's step runs to its end";
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, MidMoveResetTest,
                         ::testing::Values(ResetCase{"Belt", true}, ResetCase{"SwitchGroup", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
