// Time bombs in play: the countdown per move, the loss when one runs out, the clear that wins over
// it, the end of a lost level, the continue, the goal and the generator.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "modules/pool/LSPool.h"
#include "obstacles/TimeBomb.h"
#include "obstacles/TimeBombPiece.h"
#include "screens/PlayOverlayHandler.h"
#include "support/PlayFixture.h"

namespace {

using GS = SLF_GAMESTATE;
using MISSION = PlayOverlayHandler::MISSION;
using support::kTwoRedMoves;

// Points are (x, y) with y counted from the bottom row, so this swipe moves a piece from (1, 1)
// down into row 0.
const Point kFirstFrom{1, 1}, kFirstTo{1, 0};  // makes the red run r r r in the bottom row
const Point kSecondFrom{7, 7}, kSecondTo{7, 8};
const Point kAside{4, 4};  // far from both runs and their refills

// A bomb to place. The "f" value in the parameter is the count it starts with, as the tests below
// read it back; it may be 0 or negative.
struct Bomb {
    Point at;
    std::string param;
};

// For COLLECT_JEWEL, type 0 stands for the red pieces, which the runs of these tests collect.
Data::MissionData Goal(MISSION kind, int type, int count) {
    return {static_cast<int>(kind), type, count};
}

// The usual order is ReadyBombs, then any extra level settings, then Start, then moves. A test
// that calls a rule or a game step directly can leave out Start.
class TimeBombTest : public support::PlayLevelTest {
  protected:
    // The pictured level with the pieces at the bombs' cells turned into time bombs with their entry
    // parameters, reset as the play scene does, and the play page.
    void ReadyBombs(int moves, std::vector<Data::MissionData> goals, const std::vector<Bomb>& bombs,
                    const char* picture = kTwoRedMoves) {
        level = support::BoardLevel(picture);
        // Level data lists its rows from the top, while y counts from the bottom, hence 8 - y. For
        // kAside (4, 4) the index is 4 * 9 + 4 = 40, and for (0, 0) it is 72. Only the entry in
        // the PIECE layer is rewritten; other layers of the cell stay as drawn.
        for (const Bomb& bomb : bombs)
            for (Data::EntityData& e : *(*level->boardDatas)[(8 - bomb.at.y) * 9 + bomb.at.x].entityDatas)
                if (e.layer == static_cast<int>(Board::LAYER::PIECE)) {
                    e.index = static_cast<int>(PieceDefinition::PieceType::TIME_BOMB);
                    e.param = bomb.param;
                }
        // Moves, goals and bombs go into the level before the reset that builds the board from it.
        // The tests keep writing to the same level object afterwards, for example its default
        // counter, and the game reads those values when it needs them.
        level->allowedMoves = moves;
        level->missionDatas = std::move(goals);
        GM().Reset(level);
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
        playScene = engine::GameObject::Create("PlayScene")->AddComponent<PlaySceneHandler>();
        GM().playScenehandler = engine::Ref<PlaySceneHandler>(playScene);
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Start() {
        GM().StartGame();
        ASSERT_TRUE(RunUntilIdle());
    }
    // Frames until the level has ended or maxFrames have passed.
    bool RunUntilOver(int maxFrames = 3000) {
        // The end is looked for before each frame, so a level that is already over returns true
        // without running another one.
        for (int i = 0; i < maxFrames && gameOvers.empty(); ++i) Frames(1);
        return !gameOvers.empty();
    }
    // Reads the count kept by the piece, not the text of its view, so it also works for a bomb
    // without a view. The cell must hold a piece.
    int Counter(Point pt) { return At(pt.x, pt.y).Piece()->FallBackTime(); }
    // Gives null when the piece's block is not a time bomb's view, but the cell itself must hold a
    // piece.
    TimeBomb* View(Point pt) { return dynamic_cast<TimeBomb*>(At(pt.x, pt.y).Piece()->Block()); }
    // Goes by the piece's definition, not its view. IsFilled comes first, so an empty cell answers
    // false before its definition is looked at.
    bool IsBomb(Point pt) {
        Board& bd = At(pt.x, pt.y);
        return bd.IsFilled() && dynamic_cast<TimeBombPiece*>(bd.PD());
    }
    int Bombs() {
        int n = 0;
        for (Board* bd : GM().Boards()) n += IsBomb(bd->PT()) ? 1 : 0;
        return n;
    }
    // One definition object serves the whole board: the move count, the spawn budget and the
    // spawned flag are kept here, not in the single bombs. The cast is unchecked and relies on the
    // TIME_BOMB definition being a TimeBombPiece.
    TimeBombPiece& Rule() {
        return *static_cast<TimeBombPiece*>(GM().GetPieceDefinition(PieceDefinition::PieceType::TIME_BOMB));
    }
    // Holds one entry per playing, so its size is the number of times the clip was played since
    // the record was last cleared.
    std::vector<std::string> Played(const std::string& clip) {
        std::vector<std::string> out;
        for (const std::string& c : Engine().System<engine::AudioSystem>().PlayedClips())
            if (c == clip) out.push_back(c);
        return out;
    }
};

TEST_F(TimeBombTest, ABombOfTwoShowsTwoWarnsAndLosesTheLevelAtTheEndOfTheSecondMove) {
    // Ten moves and twenty reds keep the other two endings out of reach: the level can only end
    // through the bomb, which goes 2, 1, 0 in two moves.
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, {{kAside, R"({"s":1,"c":5,"f":2})"}});
    Start();
    ASSERT_NE(View(kAside), nullptr);
    EXPECT_EQ(View(kAside)->timeText->text, "2");
    EXPECT_TRUE(View(kAside)->isWarning) << "below six moves from the start";
    EXPECT_TRUE(View(kAside)->animator->IsInState("alert"));

    Move(kFirstFrom, kFirstTo);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Counter(kAside), 1);
    EXPECT_EQ(View(kAside)->timeText->text, "1");
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(gameOvers.empty());

    Move(kSecondFrom, kSecondTo);
    ASSERT_TRUE(RunUntilOver()) << GM().ToString();
    EXPECT_EQ(GM().GameoverReason, GAMEOVER_REASON::TIMEBOMB);
    // Two of ten moves are used, so running out of moves cannot be the cause of the loss.
    EXPECT_EQ(GM().Moves(), 2);
    // The first number tells a win (1) from a loss (0), and the last is the score.
    EXPECT_EQ(gameOvers[0], (std::vector<int>{0, 0, static_cast<int>(GM().Score())}));
    EXPECT_EQ(Counter(kAside), 0);
}

// One move takes a bomb of one to 0; what else that move does decides the end.
enum class End { PLAYS_ON, WON, LOST };
// The bomb always starts at 1. Its cell, the moves allowed and the size of the goal decide which
// ending the single move brings.
struct LastMoveCase {
    const char* name;
    Point bomb;
    int moves;
    int reds;  // red pieces to collect; the move's run holds three
    End end;
    GAMEOVER_REASON reason;
};

class LastMoveTest : public TimeBombTest, public ::testing::WithParamInterface<LastMoveCase> {};

// The same swipe is made in each case; what differs is which ending is due along with the bomb's.
// The order checked is goals, then moves, then bomb.
TEST_P(LastMoveTest, TheGoalsComeFirstThenTheMovesThenTheBomb) {
    const LastMoveCase& c = GetParam();
    ReadyBombs(c.moves, {Goal(MISSION::COLLECT_JEWEL, 0, c.reds)}, {{c.bomb, R"({"s":1,"c":1,"f":1})"}});
    Start();
    Move(kFirstFrom, kFirstTo);
    if (c.end == End::PLAYS_ON) {
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_FALSE(IsBomb(c.bomb)) << "the run took the bomb";
        EXPECT_FALSE(GM().ExplodedBomb) << "only bombs still on the board count";
        // Two more seconds' worth of frames would show a game over that arrives late, after the
        // board has come to rest.
        Frames(120);
        EXPECT_EQ(GM().State(), GS::PLAY);
        EXPECT_TRUE(gameOvers.empty());
        // Without a game over the list is empty, so the checks on its first entry below must not
        // be reached.
        return;
    }
    ASSERT_TRUE(RunUntilOver()) << GM().ToString();
    EXPECT_EQ(gameOvers[0][0], c.end == End::WON ? 1 : 0);
    EXPECT_EQ(GM().GameoverReason, c.reason);
    // The flag alone does not mean a loss by bomb: it is also set when the level was won or the
    // moves ran out. The reason is what tells them apart.
    EXPECT_TRUE(GM().ExplodedBomb) << "the bomb step saw it run out in every ending";
}

// GoogleTest finds this function by the parameter's type and prints the case name instead of raw
// bytes. It has to stay in the namespace of the type.
void PrintTo(const LastMoveCase& c, std::ostream* os) {
    *os << c.name;
}

// RunsOut has moves left and 20 reds to go, so only the bomb can end it. MeetsEveryGoal needs just
// the 3 reds of the run and wins although the bomb is at 0. In DestroyedInItsOwnMove the bomb at
// (0, 0) is part of the bottom row's run and is gone before it can count. UsesUpTheMoves has a
// single move, and MOVE is reported ahead of TIMEBOMB.
INSTANTIATE_TEST_SUITE_P(
    TimeBomb, LastMoveTest,
    ::testing::Values(LastMoveCase{"RunsOut", kAside, 5, 20, End::LOST, GAMEOVER_REASON::TIMEBOMB},
                      LastMoveCase{"MeetsEveryGoal", kAside, 5, 3, End::WON, GAMEOVER_REASON::NONE},
                      LastMoveCase{
                          "DestroyedInItsOwnMove", {0, 0}, 5, 20, End::PLAYS_ON, GAMEOVER_REASON::NONE},
                      LastMoveCase{"UsesUpTheMoves", kAside, 1, 20, End::LOST, GAMEOVER_REASON::MOVE}),
    [](const ::testing::TestParamInfo<LastMoveCase>& info) { return info.param.name; });

TEST_F(TimeBombTest, ALossByABombExplodesEveryBombAtZeroAndEndsAtOnce) {
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)},
               {{{0, 4}, R"({"c":1,"f":0})"}, {{2, 4}, R"({"c":2,"f":-1})"}, {kAside, R"({"c":3,"f":3})"}});
    Start();
    Engine().System<engine::AudioSystem>().ClearRecord();
    // State and flag are set by hand and the failure is run directly, with no move made, so
    // everything checked below is the work of ExecuteFail.
    GM().State(GS::FINAL);
    GM().ExplodedBomb = true;
    GM().ExecuteFail();
    // No wait: the level is over within the call.
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(GM().GameoverReason, GAMEOVER_REASON::TIMEBOMB);
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(gameOvers[0], (std::vector<int>{0, 0, static_cast<int>(GM().Score())}));
    // The blasts are counted while still in use, in the same frame as the call.
    std::vector<engine::GameObject*> blasts = LSPool::GetUsingItems(TimeBomb::kLargeExplosion);
    ASSERT_EQ(blasts.size(), 2u) << "the two bombs at 0 or less, not the one at 3";
    for (Point pt : {Point{0, 4}, Point{2, 4}}) {
        const engine::Vector3 at = View(pt)->transform().position();
        bool found = false;
        for (engine::GameObject* blast : blasts) {
            const engine::Vector3 b = blast->transform().position();
            // In front means one unit less in z, with x and y the same as the bomb's.
            found = found || (b.x == at.x && b.y == at.y && b.z == at.z - 1);
        }
        EXPECT_TRUE(found) << "a blast in front of the bomb at " << pt.ToString();
    }
    EXPECT_EQ(Played("timebomb_explode").size(), 2u);
}

// The continue adds five moves to every bomb exactly when some bomb stands at 0 or less.
struct ContinueCase {
    // Counters by bomb, before and after the continue; both lists have the same length.
    const char* name;
    std::vector<int> before;
    std::vector<int> after;
};

class ContinueTest : public TimeBombTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueTest, FiveMovesForEveryBombOnlyAfterOneRanOut) {
    const ContinueCase& c = GetParam();
    std::vector<Bomb> bombs;
    // Bomb i stands at x = 2 * i in row 4, which leaves a cell between neighbours and room for
    // five bombs.
    for (size_t i = 0; i < c.before.size(); ++i)
        bombs.push_back({{static_cast<int>(2 * i), 4}, R"({"c":1,"f":)" + std::to_string(c.before[i]) + "}"});
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, bombs);
    Start();
    // The case says whether a bomb ran out only through its numbers: the lists differ exactly when
    // the five moves are expected.
    const bool ranOut = c.after != c.before;
    EXPECT_EQ(GM().DidGameOverByTimeBomb(), ranOut);
    GM().EndGame(ranOut ? GAMEOVER_REASON::TIMEBOMB : GAMEOVER_REASON::QUIT);
    GM().ContinueGame(false);
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Counter({static_cast<int>(2 * i), 4}), c.after[i]);
    EXPECT_EQ(View({0, 4})->timeText->text, std::to_string(c.after[0]));
    EXPECT_FALSE(GM().DidGameOverByTimeBomb());
}

void PrintTo(const ContinueCase& c, std::ostream* os) {
    *os << c.name;
}

// With {0, 4} the bomb at 0 makes both gain five, giving 5 and 9. From -2 the result is 3, since
// the five are added to the count and do not replace it. With {1, 4} no bomb is at 0 or less, so
// nothing changes.
INSTANTIATE_TEST_SUITE_P(TimeBomb, ContinueTest,
                         ::testing::Values(ContinueCase{"OneAtZero", {0, 4}, {5, 9}},
                                           ContinueCase{"BelowZero", {-2}, {3}},
                                           ContinueCase{"NoneRanOut", {1, 4}, {1, 4}}),
                         [](const ::testing::TestParamInfo<ContinueCase>& info) { return info.param.name; });

TEST_F(TimeBombTest, AContinueAfterTheMovesRanOutInTheBombsLastMoveStillGivesTheBombsFive) {
    ReadyBombs(1, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, {{kAside, R"({"c":1,"f":1})"}});
    Start();
    Move(kFirstFrom, kFirstTo);
    ASSERT_TRUE(RunUntilOver());
    ASSERT_EQ(GM().GameoverReason, GAMEOVER_REASON::MOVE);
    // The answer comes from the bombs, not from the recorded reason, which is MOVE here. A check
    // of the reason alone would leave the bomb at 0 after the continue.
    EXPECT_TRUE(GM().DidGameOverByTimeBomb());
    // The only allowed move is used up, so the level needs new moves besides the bomb's five to go
    // on.
    GM().AddExtraMoves(5);
    GM().ContinueGame(false);
    EXPECT_EQ(Counter(kAside), 5);
    EXPECT_FALSE(GM().ExplodedBomb);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(GM().State(), GS::PLAY);
}

TEST_F(TimeBombTest, EveryBombLosesOneMoveAPlayerMoveTheSwipeBoostersToo) {
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)},
               {{{0, 4}, R"({"c":1,"f":7})"}, {kAside, R"({"c":2,"f":3})"}});
    Start();
    // The bomb at 3 is in its warning range from the start, so the record is cleared to count only
    // the sounds of the two moves.
    Engine().System<engine::AudioSystem>().ClearRecord();
    GM().OnPlayerMove();
    EXPECT_EQ(Counter({0, 4}), 6);
    EXPECT_EQ(Counter(kAside), 2);
    EXPECT_FALSE(View({0, 4})->isWarning);
    // The bomb going from 3 to 2 makes no sound: ticking belongs to entering the range below six,
    // not to each move spent there.
    EXPECT_TRUE(Played("timebomb_ticking").empty());
    GM().OnPlayerMoveWithItem();
    EXPECT_EQ(Counter({0, 4}), 5);
    EXPECT_EQ(Counter(kAside), 1);
    EXPECT_EQ(GM().Moves(), 1) << "the swipe counts no move, yet the bombs tick";
    EXPECT_EQ(View({0, 4})->timeText->text, "5");
    EXPECT_TRUE(View({0, 4})->isWarning);
    EXPECT_EQ(Played("timebomb_ticking").size(), 1u) << "once, as the first bomb reaches 5";
}

TEST_F(TimeBombTest, ABombWithoutAViewKeepsItsCountAndDoesNotReadAsRunOut) {
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, {{kAside, R"({"c":1,"f":3})"}});
    Start();
    GamePiece* gp = At(kAside.x, kAside.y).Piece();
    // The view is given back first and the piece's pointer to it cleared afterwards, as the call
    // needs that pointer.
    GamePiece::RemovePiece(gp->GO());
    gp->GO(nullptr);
    EXPECT_EQ(gp->FallBackTime(), 3);
    GM().OnPlayerMove();
    EXPECT_EQ(gp->FallBackTime(), 2);
    // The bomb step is run by hand. If a missing view were read as a count of 0, it would set the
    // flag here.
    GM().timebombPump->Next();
    EXPECT_FALSE(GM().ExplodedBomb);
    EXPECT_FALSE(GM().DidGameOverByTimeBomb());
}

// Where a bomb's counter comes from.
TEST_F(TimeBombTest, TheCounterComesFromTheEntryTheLevelDefaultOrTheBombBeforeAColourChange) {
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, {{kAside, R"({"c":1,"f":7})"}});
    // Set after the board is built and different from the entry's 7, so each counter below shows
    // its source.
    level->defaultFallBackTime = 4;
    EXPECT_EQ(Counter(kAside), 7) << "the entry's own";
    Board& spawned = At(0, 4);
    spawned.ResetPiece(&Rule(), 2);  // as a refill or a dispenser's release makes one
    EXPECT_EQ(Counter({0, 4}), 4);
    EXPECT_EQ(View({0, 4})->timeText->text, "4");
    // 2 is neither the entry's 7 nor the default 4, so finding it after the colour change proves
    // that the count was carried over.
    At(kAside.x, kAside.y).Piece()->FallBackTime(2);
    At(kAside.x, kAside.y).ChangeColorPiece(&Rule(), 3);
    Frames(40);
    EXPECT_EQ(At(kAside.x, kAside.y).ColorIndex(), 3);
    EXPECT_EQ(Counter(kAside), 2) << "a colour change keeps the count";
}

// A conversion (the mystery's) gives the level's default, or 9 when that is below 1.
TEST_F(TimeBombTest, AConvertedBombTakesTheDefaultOrNine) {
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, {{kAside, R"({"c":1,"f":7})"}});
    GamePiece* gp = At(kAside.x, kAside.y).Piece();
    // The default is read at each call, so one piece serves all four cases. 0 and -3 are below 1
    // and give 9; 1 is the lowest default used as it is.
    for (auto [fallback, expected] : std::vector<std::pair<int, int>>{{0, 9}, {-3, 9}, {1, 1}, {6, 6}}) {
        level->defaultFallBackTime = fallback;
        TimeBombPiece::SetConvertedFallBackTime(gp);
        EXPECT_EQ(gp->FallBackTime(), expected) << "default " << fallback;
    }
}

// Destroying a bomb counts the goal; while the goal is open it pays 150 on top.
struct GoalCase {
    const char* name;
    int bombGoal;  // 0: the level has no time-bomb goal
    int64_t score;
};

class BombGoalTest : public TimeBombTest, public ::testing::WithParamInterface<GoalCase> {};

// The bomb is hit directly, without a move, so the score gained and the goal reports come from
// this one destruction.
TEST_P(BombGoalTest, ADestroyedBombCountsTheGoalWhenItLands) {
    const GoalCase& c = GetParam();
    std::vector<Data::MissionData> goals{Goal(MISSION::COLLECT_JEWEL, 0, 20)};
    if (c.bombGoal) goals.push_back(Goal(MISSION::ELIMINATE_TIMEBOMB, 0, c.bombGoal));
    ReadyBombs(10, goals, {{kAside, R"({"c":1,"f":5})"}});
    std::vector<std::string> landed;
    auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
        [&landed](const std::string& key) { landed.push_back(key); });
    const int64_t before = GM().Score();
    At(kAside.x, kAside.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    // The goal is reported when its item lands, not at the hit, so the flight needs time to
    // finish.
    Frames(120);
    EXPECT_FALSE(IsBomb(kAside));
    EXPECT_EQ(GM().Score() - before, c.score);
    EXPECT_EQ(landed,
              c.bombGoal ? std::vector<std::string>{"ELIMINATE_TIMEBOMB"} : std::vector<std::string>{});
    // One bomb is counted: a goal of one is then closed, a goal of two has one left, and a level
    // without the goal has nothing open.
    EXPECT_EQ(GM().HasMissionItem("ELIMINATE_TIMEBOMB"), c.bombGoal > 1);
}

void PrintTo(const GoalCase& c, std::ostream* os) {
    *os << c.name;
}

// Each bomb brings 100, and an open goal adds 150, which makes 250. The bomb that completes the
// goal still gets the extra, because the goal was open when it was hit.
INSTANTIATE_TEST_SUITE_P(TimeBomb, BombGoalTest,
                         ::testing::Values(GoalCase{"LastOfTheGoal", 1, 250}, GoalCase{"GoalOfTwo", 2, 250},
                                           GoalCase{"NoGoal", 0, 100}),
                         [](const ::testing::TestParamInfo<GoalCase>& info) { return info.param.name; });

TEST_F(TimeBombTest, AGoalItemStillInFlightWhenTheLevelIsLeftLandsSilently) {
    ReadyBombs(10, {Goal(MISSION::ELIMINATE_TIMEBOMB, 0, 2)}, {{kAside, R"({"c":1,"f":5})"}});
    std::vector<std::string> landed;
    auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
        [&landed](const std::string& key) { landed.push_back(key); });
    At(kAside.x, kAside.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    // Two frames leave the item on its way; the 120 after the reset are the time in which it lands
    // in the test above.
    Frames(2);
    GM().Reset(level);
    Frames(120);
    EXPECT_TRUE(landed.empty());
}

// The generator drops a bomb in with the refill once enough moves are counted, and no more than
// the level's maximum stands on the board.
TEST_F(TimeBombTest, TheGeneratorDropsInOneBombWithTheDefaultCounterUpToItsMaximum) {
    // The second round repeats everything with the generator switched off, which shows that the
    // bomb of the first round comes from it and not from the ordinary refill.
    for (bool enabled : {true, false}) {
        ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, {});
        level->moveBombEnable = enabled;
        // The generator's settings are written after ReadyBombs and before Start, so the first
        // refill already follows them. With an interval of 1, the first move is enough.
        level->moveBombGenerateInterval = 1;
        level->moveBombMaxNumber = 1;
        level->moveBombGenerateCount = 1;
        level->defaultFallBackTime = 8;
        Start();
        EXPECT_EQ(Bombs(), 0);
        Move(kFirstFrom, kFirstTo);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Bombs(), enabled ? 1 : 0) << GM().ToString();
        Move(kSecondFrom, kSecondTo);
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(Bombs(), enabled ? 1 : 0) << "the maximum is on the board";
        for (Board* bd : GM().Boards())
            if (IsBomb(bd->PT())) {
                // The bomb arrives during the first move's refill and is not counted down by that
                // move, so it stands at 8 until the second one.
                EXPECT_EQ(Counter(bd->PT()), 7) << "8, less the second move";
            }
    }
}

// The spawn test, in its order: the moves counted, the maximum, then the budget unless fewer than
// the minimum stand on the board.
struct ChanceCase {
    // The maximum is 3 and the interval 2 in every case; these fields set how far the rule's
    // counts and the board are from those limits.
    const char* name;
    int counted;
    int onBoard;
    int minimum;
    int budget;
    bool chance;
};

class ChanceTest : public TimeBombTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(ChanceTest, ASpawnSpendsTheBudget) {
    const ChanceCase& c = GetParam();
    std::vector<Bomb> bombs;
    for (int i = 0; i < c.onBoard; ++i) bombs.push_back({{i, 4}, R"({"c":1,"f":9})"});
    ReadyBombs(10, {Goal(MISSION::COLLECT_JEWEL, 0, 20)}, bombs);
    level->moveBombGenerateInterval = 2;
    level->moveBombMaxNumber = 3;
    level->moveBombMinNumber = c.minimum;
    // The rule's own counts are written directly, after the reset in ReadyBombs, so no moves have
    // to be played to reach them.
    Rule().moveForTimeBomb = c.counted;
    Rule().spawnableCount = c.budget;
    Rule().spawned = false;
    EXPECT_EQ(Rule().IsChanceOfSpawn(), c.chance);
    EXPECT_EQ(Rule().spawned, c.chance);
    // The budget is charged only when a spawn is granted. Below the minimum that happens even at
    // 0, so BelowTheMinimum ends at -1.
    EXPECT_EQ(Rule().spawnableCount, c.chance ? c.budget - 1 : c.budget);
    // Nothing is offered to the refill while the level does not generate bombs.
    Rule().spawnableCount = 1;
    // The budget was just put back to 1, so an empty budget is not the reason for the null.
    EXPECT_EQ(Rule().GetSpawnableDefinition({0, 8}), nullptr);
}

void PrintTo(const ChanceCase& c, std::ostream* os) {
    *os << c.name;
}

// TooFewMoves has 1 of the 2 moves needed, and AtTheMaximum has 3 bombs of 3. BudgetSpent has its
// minimum of 1 on the board, so the budget of 0 refuses. BelowTheMinimum has 1 bomb of at least 2,
// which passes over the same empty budget. Allowed meets every test and uses its budget of 1.
INSTANTIATE_TEST_SUITE_P(TimeBomb, ChanceTest,
                         ::testing::Values(ChanceCase{"TooFewMoves", 1, 0, 0, 1, false},
                                           ChanceCase{"AtTheMaximum", 2, 3, 0, 1, false},
                                           ChanceCase{"BudgetSpent", 2, 1, 1, 0, false},
                                           ChanceCase{"BelowTheMinimum", 2, 1, 2, 0, true},
                                           ChanceCase{"Allowed", 2, 1, 0, 1, true}),
                         [](const ::testing::TestParamInfo<ChanceCase>& info) { return info.param.name; });

}  // namespace
