// One move through the whole turn chain on a board that holds every end-of-turn mechanism at once:
// each step is entered in the turn's order, the once-per-move steps act once even when the belt's
// slide starts a second cascade, and the move's flag is cleared at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/GamePump.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "obstacles/MechanismFixture.h"

namespace {

using PS = PUMP_STATE;
using PT = PieceDefinition::PieceType;
using PN = PanelDefinition::PanelType;

class WholeChainTest : public support::MechanismTest {
  protected:
    Data::EntityData& PieceEntry(Point pt) {
        for (Data::EntityData& e :
             *(*level->boardDatas)[static_cast<size_t>((8 - pt.y) * 9 + pt.x)].entityDatas)
            if (e.layer == static_cast<int>(Board::LAYER::PIECE)) return e;
        throw std::logic_error("no piece entry");
    }
    // The counter of the one time bomb wherever the cascades took it; -1 without one.
    int BombCounter() {
        for (Board* bd : GM().Boards())
            if (bd->IsFilled() && bd->PD()->pieceType == PT::TIME_BOMB) return bd->Piece()->FallBackTime();
        return -1;
    }
};

TEST_F(WholeChainTest, OneMoveRunsEveryStepInOrderAndTheOncePerMoveStepsOnce) {
    engine::UniformRandom::Seed(7);
    LSCommon::LSTool::Seed(7);
    // The switch group and belt board, whose belt slide starts a second cascade.
    BeltCascadeBoard();
    // A trailer with a two-cell road to its goal at the bottom left.
    PieceEntry({0, 0}).index = static_cast<int>(PT::TRAILER);
    PieceEntry({0, 0}).param = "{\"s\":1,\"c\":4,\"p\":\"{\\\"i\\\":[1,2]}\"}";
    PieceEntry({2, 0}).index = static_cast<int>(PT::TRAILER_GOAL);
    // A yellow time bomb of five moves where no run of the move reaches it.
    Bomb({6, 6}, 1, 5);
    PieceEntry({7, 7}).index = static_cast<int>(PT::PENGUIN);
    Floor({0, 8}, PN::SNOWMAN, 2);
    Build();
    // Jar and cutter on empty top cells, a colour changer under a piece, learnt as at a level's start.
    for (auto [pt, type] : {std::pair{Point{3, 8}, PN::JAMJAR},
                            {Point{4, 8}, PN::COOKIE_CUTTER},
                            {Point{5, 8}, PN::COLOR_CHANGER}}) {
        Board& bd = At(pt.x, pt.y);
        if (type != PN::COLOR_CHANGER) bd.RemovePiece();
        bd.ResetPanel(GM().GetPanelDefinition(type), 0, {}, 0);
    }
    GM().jamJarPump->ResetPump();
    GM().cookieCutterPump->ResetPump();
    GM().colorChangerPump->ResetPump();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    const int bombBefore = BombCounter();
    ASSERT_GE(bombBefore, 0);
    const std::string groupBefore = Cells({{0, 1}, {1, 1}, {2, 1}});
    auto snowmen = [this] {
        int n = 0;
        for (Board* bd : GM().Boards()) n += bd->PND() && bd->PND()->panelType == PN::SNOWMAN ? 1 : 0;
        return n;
    };
    const int snowmenBefore = snowmen();

    const std::vector<PS> entered = MoveAndRecordSteps({8, 0}, {8, 1}, 1800);

    // The first entry of each step after the move's match, in the turn's order.
    const std::vector<PS> order{PS::MATCH,        PS::TRAILER,       PS::JAMJAR,       PS::COOKIECUTTER,
                                PS::TIMEBOMB,     PS::SNOWMAN,       PS::COLORCHANGER, PS::SWITCH,
                                PS::PENGUIN_JUMP, PS::PENGUIN_SPAWN, PS::CONVEYOR};
    std::vector<PS> firsts;
    for (PS s : entered)
        if (std::find(order.begin(), order.end(), s) != order.end() &&
            std::find(firsts.begin(), firsts.end(), s) == firsts.end())
            firsts.push_back(s);
    EXPECT_EQ(firsts, order);
    auto count = [&](PS s) { return std::count(entered.begin(), entered.end(), s); };
    for (PS s : {PS::TIMEBOMB, PS::SNOWMAN, PS::COLORCHANGER, PS::SWITCH, PS::PENGUIN_JUMP, PS::PENGUIN_SPAWN,
                 PS::CONVEYOR})
        EXPECT_EQ(count(s), 1) << static_cast<int>(s);
    auto conveyor = std::find(entered.begin(), entered.end(), PS::CONVEYOR);
    ASSERT_NE(conveyor, entered.end());
    EXPECT_NE(std::find(conveyor, entered.end(), PS::MATCH), entered.end()) << "a second cascade";

    // The once-per-move work, done once over both cascades.
    EXPECT_EQ(BombCounter(), bombBefore - 1);
    EXPECT_NE(Cells({{0, 1}, {1, 1}, {2, 1}}), groupBefore);
    EXPECT_LE(snowmen() - snowmenBefore, 1);
    EXPECT_FALSE(GM().PlayMoved());
}

}  // namespace
