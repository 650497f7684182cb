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
#include "support/TestKinds.h"

namespace {

using support::BoardTest;
using PS = PUMP_STATE;

class GamePumpTest : public BoardTest {
  protected:
    // A full level without a run, so the first drop pass settles at once, that is neither won nor
    // lost by settling: an open goal and moves left. The red at (1,1) moved down makes the only
    // runs' move of the bottom row.
    void Start(bool refill = true) {
        Load(support::kFullWithoutRun);
        KeepPlaying();
        // Without a refill the cleared run's column only falls, so no cascade can follow.
        if (!refill) level->defaultSpawnColumn = std::vector<int>{};
        GM().State(SLF_GAMESTATE::PLAY);
        GM().StartRoutine(GM().CoPump());
    }
    // The kinds of the steps made current, a repeat of one kind counted once, up to the idle step
    // that follows the once-per-move steps.
    std::vector<PS> ChainToIdle() {
        std::vector<PS> out{GM().pump->State()};
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (GM().pump->State() != out.back()) out.push_back(GM().pump->State());
            if (out.size() > 1 && out.back() == PS::IDLE && out[out.size() - 2] == PS::CONVEYOR) break;
        }
        return out;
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

TEST_F(GamePumpTest, AMoveWithOneRunRunsMatchDropAndTheOncePerMoveStepsOnce) {
    Start(false);
    ASSERT_TRUE(RunUntilIdle());
    BoardTest::Move({1, 1}, {1, 0});
    EXPECT_EQ(ChainToIdle(),
              (std::vector<PS>{PS::IDLE, PS::MATCH, PS::IDLE, PS::DROP, PS::MATCH, PS::TRAILER, PS::JAMJAR,
                               PS::COOKIECUTTER, PS::TIMEBOMB, PS::SNOWMAN, PS::COLORCHANGER, PS::SWITCH,
                               PS::PENGUIN_JUMP, PS::PENGUIN_SPAWN, PS::CONVEYOR, PS::IDLE}));
    EXPECT_FALSE(GM().PlayMoved());
    // The run's three columns fell by one; nothing refilled their top cells.
    EXPECT_EQ(Mark(0, 0), "g");
    EXPECT_EQ(Mark(1, 0), "g");
    EXPECT_EQ(Mark(2, 0), "p");
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Mark(x, 8), ".") << x;
}

TEST_F(GamePumpTest, OneRunRaisesTheRelayEventsInTheirOrder) {
    Start(false);
    level->scoreToReach = std::vector<int>{10, 5000, 9000};
    level->missionDatas =
        std::vector<Data::MissionData>{{static_cast<int>(PlayOverlayHandler::MISSION::REACH_SCORE), 0, 9000}};
    GM().playOverlayHandler.get_if()->UpdateMission(*level);
    ASSERT_TRUE(RunUntilIdle());
    std::vector<std::string> seen;
    auto note = [&seen](std::string name) { seen.push_back(std::move(name)); };
    std::vector<engine::Subscription> subs;
    subs.push_back(SLFRelay::OnChangeRemainMove.Subscribe(
        [&](int left, int) { note("remain " + std::to_string(left)); }));
    subs.push_back(SLFRelay::OnPlayerMove.Subscribe([&] { note("move"); }));
    subs.push_back(
        SLFRelay::OnPieceDestroy.Subscribe([&](GamePiece*, PieceDefinition*) { note("destroy"); }));
    subs.push_back(
        SLFRelay::OnChangeScore.Subscribe([&](int64_t score) { note("score " + std::to_string(score)); }));
    subs.push_back(
        SLFRelay::OnAchieveStar.Subscribe([&](int stars) { note("star " + std::to_string(stars)); }));
    subs.push_back(SLFRelay::OnCombo.Subscribe([&](int combo) { note("combo " + std::to_string(combo)); }));
    subs.push_back(SLFRelay::OnBoardStable.Subscribe([&] { note("stable"); }));
    subs.push_back(
        SLFRelay::OnFinishCombo.Subscribe([&](int combo) { note("finish " + std::to_string(combo)); }));
    BoardTest::Move({1, 1}, {1, 0});
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(seen, (std::vector<std::string>{"remain 9", "move", "destroy", "destroy", "destroy", "score 60",
                                              "star 1", "combo 2", "stable", "finish 1"}));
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
