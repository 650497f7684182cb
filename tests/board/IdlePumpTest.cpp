// The idle, wait-stable, shuffle, clear and fail steps, each driven through its Next() or the step
// routine, in the states the chain can reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/TutorialHandler.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using PS = PUMP_STATE;
using GS = SLF_GAMESTATE;

// A red swapped up from (2,0) meets the two reds beside (2,1).
constexpr const char* kWithMove = R"(
    r r g . . . . . .
    b g r . . . . . .
)";
using support::kWithoutMove;

class IdlePumpTest : public support::BoardTest {
  protected:
    // The board settled and the frame time set, as in a frame of play.
    void Ready(const char* picture, GS state = GS::PLAY) {
        Load(picture);
        for (Board* bd : GM().Boards()) {
            bd->IsNeedMatchCheck(false);
            bd->IsNeedDropCheck(false);
        }
        Frames(1);
        GM().State(state);
    }
    IdlePump& Idle() { return *GM().idlePump; }
};

TEST_F(IdlePumpTest, TheFirstFlaggedCellInListOrderDecidesTheHandOver) {
    struct Case {
        const char* name;
        std::vector<Point> drop, match;
        PS expected;
    } cases[] = {
        {"drop", {{5, 5}}, {}, PS::DROP},
        {"match", {}, {{5, 5}}, PS::MATCH},
        {"match first in list order", {{0, 1}}, {{8, 0}}, PS::MATCH},
        {"drop first in list order", {{8, 0}}, {{0, 1}}, PS::DROP},
    };
    for (const Case& c : cases) {
        Ready(kWithMove);
        for (Point pt : c.drop) At(pt.x, pt.y).IsNeedDropCheck(true);
        for (Point pt : c.match) At(pt.x, pt.y).IsNeedMatchCheck(true);
        Idle().idleTime = -3;
        GM().ComboCount = 4;
        EXPECT_EQ(Idle().Next()->State(), c.expected) << c.name;
        EXPECT_FLOAT_EQ(Idle().idleTime, GM().suggestionTimer) << c.name;
        EXPECT_EQ(GM().ComboCount, 4) << c.name;  // a cascade goes on
    }
}

TEST_F(IdlePumpTest, TheIdleStepWaitsWhileItMayNotAct) {
    struct Case {
        const char* name;
        GS state;
        bool unstable;
        bool booster;
    } cases[] = {
        {"game over", GS::OVER, false, false},
        {"a cell not settled", GS::PLAY, true, false},
        {"a booster selected", GS::PLAY, false, true},
    };
    for (const Case& c : cases) {
        // Flagged cells and a board without a move: it would hand over or shuffle if it acted.
        Ready(kWithoutMove, c.state);
        At(0, 0).IsNeedMatchCheck(true);
        if (c.unstable) At(3, 3).UnstableCount(1);
        items->SetSelectedItem(c.booster ? GAME_ITEM::HAMMER : GAME_ITEM::NONE);
        Idle().idleTime = 2;
        GM().ComboCount = 3;
        GM().needBoosterCheck = true;
        GM().prevState = PS::IDLE;
        EXPECT_EQ(Idle().Next(), &Idle()) << c.name;
        EXPECT_FLOAT_EQ(Idle().idleTime, 2) << c.name;
        EXPECT_EQ(GM().ComboCount, 3) << c.name;
        EXPECT_TRUE(GM().needBoosterCheck) << c.name;
        At(3, 3).UnstableCount(0);
    }
}

TEST_F(IdlePumpTest, InPlayABoardWithoutAMoveGoesToTheShuffleAtOnce) {
    Ready(kWithoutMove);
    Idle().idleTime = 4;
    GM().ComboCount = 3;
    EXPECT_EQ(Idle().Next()->State(), PS::SHUFFLE);
    EXPECT_EQ(GM().ComboCount, 1);
    EXPECT_FLOAT_EQ(Idle().idleTime, 4);  // no hint first
}

TEST_F(IdlePumpTest, InBonusTheIdleStepOnlyHandsOverOnFlags) {
    Ready(kWithoutMove, GS::BONUS);
    Idle().idleTime = -1;
    GM().ComboCount = 3;
    GM().needBoosterCheck = true;
    GM().prevState = PS::IDLE;
    EXPECT_EQ(Idle().Next(), &Idle());
    EXPECT_FLOAT_EQ(Idle().idleTime, -1);  // no hint, no shuffle
    EXPECT_TRUE(GM().needBoosterCheck);    // no boosters placed
    EXPECT_EQ(GM().ComboCount, 1);
    At(4, 1).IsNeedDropCheck(true);
    EXPECT_EQ(Idle().Next()->State(), PS::DROP);
}

TEST_F(IdlePumpTest, TheHintTimerRunsInPlayAndTheFirstIdleFrameHintsAtOnce) {
    Ready(kWithMove);
    // A fresh manager's timer stands at 0: the first frame's hint resets it.
    EXPECT_FLOAT_EQ(Idle().idleTime, 0);
    EXPECT_EQ(Idle().Next(), &Idle());
    EXPECT_FLOAT_EQ(Idle().idleTime, GM().suggestionTimer);
    const float frame = 1.f / 60.f;
    EXPECT_EQ(Idle().Next(), &Idle());
    EXPECT_NEAR(Idle().idleTime, GM().suggestionTimer - frame, 1e-5f);
    // Run out again: the hint is shown and the timer starts over.
    Idle().idleTime = frame / 2;
    EXPECT_EQ(Idle().Next(), &Idle());
    EXPECT_FLOAT_EQ(Idle().idleTime, GM().suggestionTimer);
    // While a tutorial step runs the timer stands.
    auto* tutorial = GM().gameObject().AddComponent<TutorialHandler>();
    GM().tutorialHandler = engine::Ref<TutorialHandler>(tutorial);
    tutorial->ShowStep({Point(0, 0), Point(1, 0)});
    Idle().idleTime = 1;
    EXPECT_EQ(Idle().Next(), &Idle());
    EXPECT_FLOAT_EQ(Idle().idleTime, 1);
}

TEST_F(IdlePumpTest, WaitingBoostersArePlacedOnlyOnceTheIdleStepHasStood) {
    Ready(kWithMove);
    GM().needBoosterCheck = true;
    GM().prevState = PS::MATCH;
    Idle().Next();
    EXPECT_TRUE(GM().needBoosterCheck);
    GM().prevState = PS::IDLE;
    Idle().Next();
    EXPECT_FALSE(GM().needBoosterCheck);
}

TEST_F(IdlePumpTest, WaitStableWaitsItsTimeThenForTheBoardAndTheLock) {
    Ready(kWithMove);
    WaitStablePump& wait = *GM().waitStablePump;
    wait.MinWaitTime = 1.5f;
    wait.PumpLock = true;
    At(0, 0).UnstableCount(1);
    GM().pump = &wait;
    Play();
    // 1.5 s is 90 frames; the board and the lock hold it beyond that.
    Frames(89);
    EXPECT_EQ(GM().pump, &wait);
    Frames(30);
    EXPECT_EQ(GM().pump, &wait);
    At(0, 0).UnstableCount(0);
    Frames(30);
    EXPECT_EQ(GM().pump, &wait);
    wait.PumpLock = false;
    Frames(1);
    EXPECT_EQ(GM().pump, GM().idlePump.get());
    EXPECT_FLOAT_EQ(wait.elapsedTime, 0);
    // Without the lock and the board: just the time, and it hands over once past it.
    GM().pump = &wait;
    Frames(89);
    EXPECT_EQ(GM().pump, &wait);
    Frames(3);
    EXPECT_EQ(GM().pump, GM().idlePump.get());
}

TEST_F(IdlePumpTest, ResetClearsTheWaitAndTheShuffleButKeepsTheWaitTime) {
    Ready(kWithMove);
    WaitStablePump& wait = *GM().waitStablePump;
    wait.MinWaitTime = 1.5f;
    wait.PumpLock = true;
    wait.elapsedTime = 0.7f;
    GM().shufflePump->shuffled = true;
    Idle().idleTime = 2;
    wait.ResetPump();
    GM().shufflePump->ResetPump();
    Idle().ResetPump();
    EXPECT_FALSE(wait.PumpLock);
    EXPECT_FLOAT_EQ(wait.elapsedTime, 0);
    EXPECT_FLOAT_EQ(wait.MinWaitTime, 1.5f);
    EXPECT_FALSE(GM().shufflePump->shuffled);
    EXPECT_FLOAT_EQ(Idle().idleTime, 2);
}

TEST_F(IdlePumpTest, TheShuffleStepStartsTheShuffleWaitsForItThenGoesIdle) {
    Ready(kWithoutMove);
    ShufflePump& shuffle = *GM().shufflePump;
    EXPECT_EQ(shuffle.Next(), &shuffle);
    EXPECT_TRUE(shuffle.shuffled);
    EXPECT_EQ(GM().State(), GS::SHUFFLE);
    EXPECT_EQ(shuffle.Next(), &shuffle);
    EXPECT_TRUE(shuffle.shuffled);
    for (int i = 0; i < 600 && GM().State() == GS::SHUFFLE; ++i) Frames(1);
    ASSERT_EQ(GM().State(), GS::PLAY);
    EXPECT_EQ(shuffle.Next(), GM().idlePump.get());
    EXPECT_FALSE(shuffle.shuffled);
}

TEST_F(IdlePumpTest, ClearAndFailStepsByState) {
    struct Case {
        const char* name;
        bool clear;
        GS state;
        PS next;
        GS after;
    } cases[] = {
        // Bonus time takes over from FINAL.
        {"clear in play hands over to bonus time", true, GS::PLAY, PS::DROP, GS::FINAL},
        {"clear in bonus keeps the chain cycling", true, GS::BONUS, PS::DROP, GS::BONUS},
        {"clear after the end", true, GS::OVER, PS::IDLE, GS::OVER},
        {"fail in play ends the level", false, GS::PLAY, PS::FAIL, GS::FINAL},
        {"fail while it ends", false, GS::FINAL, PS::FAIL, GS::FINAL},
        {"fail after the end", false, GS::OVER, PS::IDLE, GS::OVER},
    };
    for (const Case& c : cases) {
        Ready(kWithMove, c.state);
        GM().moves = GM().AllowedMoves();  // the fail step ends only a lost level
        GamePump* step = c.clear ? static_cast<GamePump*>(GM().clearPump.get()) : GM().failPump.get();
        EXPECT_EQ(step->Next()->State(), c.next) << c.name;
        EXPECT_EQ(GM().State(), c.after) << c.name;
    }
}

TEST_F(IdlePumpTest, ThroughTheChainABoardWithoutAMoveIsShuffledAndPlayGoesOn) {
    // An open goal and moves left: settling neither wins nor loses.
    Load(kWithoutMove);
    level->defaultSpawnColumn = std::vector<int>{};  // no refill brings a move in
    KeepPlaying();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    // The idle step finds no move and hands over to the shuffle step, which starts the shuffle.
    Frames(2);
    EXPECT_EQ(GM().State(), GS::SHUFFLE);
    ASSERT_TRUE(RunUntilIdle(900));
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(GM().IsSuggestablePieces());
    EXPECT_FALSE(GM().shufflePump->shuffled);
}

}  // namespace
