// The step routine and the chain of one turn, with the steps whose mechanisms are not on the board
// yet handing over in their places.
#include "board/GamePump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;
using PS = PUMP_STATE;

class GamePumpTest : public BoardTest {
  protected:
    // A full level without a run, so the first drop pass settles at once, that is neither won nor
    // lost by settling: an open goal and moves left.
    void Start() {
        Load(R"(
            r y g b p o r y g
            g b p o r y g b p
            o r y g b p o r y
            b p o r y g b p o
            y g b p o r y g b
            p o r y g b p o r
            r y g b p o r y g
            g b p o r y g b p
            r g r b p o r y g
        )");
        level->allowedMoves = 10;
        level->missionDatas = std::vector<Data::MissionData>{
            {static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_GLASS), 0, 1}};
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        GM().State(SLF_GAMESTATE::PLAY);
        GM().StartRoutine(GM().CoPump());
    }
    // The step current after each of n frames.
    std::vector<PS> Steps(int n) {
        std::vector<PS> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(GM().pump->State());
        }
        return out;
    }
    // The test driver's move: the two cells' pieces exchanged, both flagged for a match check.
    void Move(int x1, int x2) {
        Board& a = At(x1, 0);
        Board& b = At(x2, 0);
        auto pa = a.PieceShared();
        auto pb = b.PieceShared();
        a.Piece(pb);
        b.Piece(pa);
        a.IsNeedMatchCheck(true);
        b.IsNeedMatchCheck(true);
        GM().OnPlayerMove();
    }
};

TEST_F(GamePumpTest, ALevelStartsWithADropAndMatchPassAndOneMoveRunsTheWholeChain) {
    Start();
    EXPECT_EQ(GM().pump->State(), PS::DROP);
    EXPECT_EQ(Steps(6),
              (std::vector<PS>{PS::MATCH, PS::TRAILER, PS::JAMJAR, PS::COOKIECUTTER, PS::IDLE, PS::IDLE}));
    EXPECT_TRUE(GM().IsStable());
    Move(1, 2);
    EXPECT_EQ(Steps(13), (std::vector<PS>{PS::MATCH, PS::TRAILER, PS::JAMJAR, PS::COOKIECUTTER, PS::TIMEBOMB,
                                          PS::SNOWMAN, PS::COLORCHANGER, PS::SWITCH, PS::PENGUIN_JUMP,
                                          PS::PENGUIN_SPAWN, PS::CONVEYOR, PS::IDLE, PS::IDLE}));
    EXPECT_FALSE(GM().PlayMoved());
    EXPECT_EQ(GM().prevState, PS::IDLE);
}

TEST_F(GamePumpTest, TheStepsStandStillOutsidePlayAndBonus) {
    Start();
    for (SLF_GAMESTATE state :
         {SLF_GAMESTATE::PENDING, SLF_GAMESTATE::PAUSE, SLF_GAMESTATE::SHUFFLE, SLF_GAMESTATE::FINAL}) {
        GM().State(state);
        EXPECT_EQ(Steps(3), (std::vector<PS>(3, PS::DROP))) << static_cast<int>(state);
    }
    GM().State(SLF_GAMESTATE::BONUS);
    EXPECT_EQ(Steps(1), (std::vector<PS>{PS::MATCH}));
}

TEST_F(GamePumpTest, StartingTheRoutineTwiceRunsItOnceAndOverEndsIt) {
    Start();
    GM().StartRoutine(GM().CoPump());
    EXPECT_EQ(Steps(2), (std::vector<PS>{PS::MATCH, PS::TRAILER}));
    EXPECT_TRUE(GM().enabledPump);
    GM().State(SLF_GAMESTATE::OVER);
    Frames(2);
    EXPECT_FALSE(GM().enabledPump);
}

TEST_F(GamePumpTest, EveryEndOfTurnInPlayAnnouncesTheSettledBoardAndEndsTheCombo) {
    Start();
    std::vector<std::string> seen;
    auto a = SLFRelay::OnBoardStable.Subscribe([&seen] { seen.push_back("stable"); });
    auto b =
        SLFRelay::OnFinishCombo.Subscribe([&seen](int c) { seen.push_back("combo " + std::to_string(c)); });
    GM().ComboCount = 3;
    Steps(6);
    EXPECT_EQ(seen, (std::vector<std::string>{"stable", "combo 2"}));
    EXPECT_EQ(GM().ComboCount, 1);
}

TEST_F(GamePumpTest, TheEndOfTurnDecidesClearFailOrIdle) {
    struct Case {
        bool goalMet;
        int movesUsed;
        bool bomb;
        PS expected;
    };
    const Case cases[] = {
        {false, 0, false, PS::IDLE},
        {true, 10, false, PS::CLEAR},  // the goals before the moves
        {false, 10, false, PS::FAIL},
        {false, 0, true, PS::FAIL},
    };
    for (const Case& c : cases) {
        Start();
        if (c.goalMet) GM().GainMissionItem("ELIMINATE_GLASS", [] {});
        GM().moves = c.movesUsed;
        GM().ExplodedBomb = c.bomb;
        EXPECT_EQ(GamePump::GetNextPhaseOfEnd()->State(), c.expected);
    }
}

TEST_F(GamePumpTest, AnUnsettledBoardIsNotLostAtTheDecision) {
    Start();
    GM().moves = 10;
    At(0, 0).UnstableCount(1);
    EXPECT_EQ(GamePump::GetNextPhaseOfEnd()->State(), PS::IDLE);
}

}  // namespace
