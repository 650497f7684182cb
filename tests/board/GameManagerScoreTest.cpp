// Score, moves, combo and the goal hand-off of the game manager.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "modules/pool/LSPool.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/EffectManager.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

// Drives the manager's counters directly on one-row boards, mostly without playing a move, and
// compares the events raised with the values kept.
class GameManagerScoreTest : public BoardTest {
  protected:
    PlayOverlayHandler& Overlay() { return *GM().playOverlayHandler.get_if(); }
    // The level gets its list first, because UpdateMission builds the overlay's goals from the
    // level it is handed.
    void Goals(std::vector<Data::MissionData> missions) {
        level->missionDatas = std::move(missions);
        Overlay().UpdateMission(*level);
    }
    // Counts the score effects now taken from the pool; one that has finished and gone back no
    // longer counts.
    size_t ScoreEffects() { return LSPool::GetUsingItems("ScoreEffect").size(); }
};

// The number by which MissionData names the score goal, as its kinds are plain integers.
constexpr int kReachScore = static_cast<int>(PlayOverlayHandler::MISSION::REACH_SCORE);

// A threshold belongs to the grade it opens: 99 gives 0 stars and 100 gives 1. The last case, 2 to
// the power of 40, would go wrong if the score were cut to 32 bits.
TEST_F(GameManagerScoreTest, StarGradeAtAndAroundTheThresholds) {
    Load("r . . . . . . . .");
    level->scoreToReach = std::vector<int>{100, 200, 300};
    const std::pair<int64_t, int> cases[] = {{0, 0},   {99, 0},  {100, 1},      {199, 1},
                                             {200, 2}, {300, 3}, {1LL << 40, 3}};
    for (auto [value, grade] : cases) {
        GM().score = value;
        EXPECT_EQ(GM().GetStarGrade(), grade) << value;
    }
}

// The event carries the moves left and the number just added. Using 20 of 20 gives {0, 0}, the
// same value again gives nothing, and five extra moves give {5, 5} with 25 allowed.
TEST_F(GameManagerScoreTest, MovesAnnounceWhatIsLeftAndOnlyOnChange) {
    Load("r . . . . . . . .");
    level->allowedMoves = 20;
    std::vector<std::pair<int, int>> seen;
    auto token =
        SLFRelay::OnChangeRemainMove.Subscribe([&seen](int left, int up) { seen.emplace_back(left, up); });
    GM().Moves(20);
    GM().Moves(20);
    GM().AddExtraMoves(5);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {5, 5}}));
    EXPECT_EQ(GM().AllowedMoves(), 25);
}

// Listeners of OnPlayerMove must already find the new count, so the moves left, 10 - 1 = 9, are
// announced first. A move with an item raises the same event but uses up no move, which is why
// "move" comes twice and 9 once.
TEST_F(GameManagerScoreTest, APlayerMoveCountsAndIsRaisedAfterTheMoveCount) {
    Load("r . . . . . . . .");
    level->allowedMoves = 10;
    std::vector<std::string> order;
    auto a = SLFRelay::OnChangeRemainMove.Subscribe(
        [&order](int left, int) { order.push_back(std::to_string(left)); });
    auto b = SLFRelay::OnPlayerMove.Subscribe([&order] { order.push_back("move"); });
    GM().OnPlayerMove();
    GM().OnPlayerMoveWithItem();
    EXPECT_EQ(order, (std::vector<std::string>{"9", "move", "move"}));
    EXPECT_EQ(GM().Moves(), 1);
    EXPECT_TRUE(GM().playMoved);
}

// The event carries the count after the increase, so the first call reports 2. Counts 2 and 3
// share one sound, 4 and 5 have their own, and from 6 on the last one repeats.
TEST_F(GameManagerScoreTest, ComboSoundsAndEventsFollowTheCount) {
    Load("r . . . . . . . .");
    auto& audio = Engine().System<engine::AudioSystem>();
    // Drops whatever was recorded up to here, so the list below holds the combo sounds alone.
    audio.ClearRecord();
    std::vector<int> combos;
    auto token = SLFRelay::OnCombo.Subscribe([&combos](int c) { combos.push_back(c); });
    for (int i = 0; i < 6; ++i) GM().IncreaseCombo();
    EXPECT_EQ(combos, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(audio.PlayedClips(),
              (std::vector<std::string>{"match_down", "match_down", "match_combo01", "match_combo02",
                                        "match_combo03", "match_combo03"}));
}

// The goal is 100 and the scores run 0, 60, 120, then 150. The amount that meets the goal still
// flies, which makes three flights; the next one, added after the goal is met, stays where it was
// scored.
TEST_F(GameManagerScoreTest, ScoresFlyToTheScoreTextOnlyWhileTheScoreGoalIsUnmet) {
    Load("r . . . . . . . .");
    engine::GameObject::Create("Effects")->AddComponent<EffectManager>();
    Goals({{kReachScore, 0, 100}});
    std::vector<int64_t> scores;
    auto token = SLFRelay::OnChangeScore.Subscribe([&scores](int64_t s) { scores.push_back(s); });
    GM().IncreaseScore(0, Point(0, 0), 0);  // shows, raises nothing
    GM().IncreaseScore(60, Point(0, 0), 0);
    EXPECT_TRUE(GM().HasMissionItem("REACH_SCORE"));
    GM().IncreaseScore(60, Point(0, 0), 0);  // reaches the goal
    EXPECT_EQ(scores, (std::vector<int64_t>{60, 120}));
    EXPECT_FALSE(GM().HasMissionItem("REACH_SCORE"));
    EXPECT_TRUE(GM().IsClearedAllMission());
    EXPECT_TRUE(GM().IsContainScoreMission());
    // Taken before any frame runs, while all three effects are still in use.
    const size_t flying = ScoreEffects();
    EXPECT_EQ(flying, 3u);
    Frames(90);  // the flights land and go back to the pool
    EXPECT_EQ(ScoreEffects(), 0u);
    GM().IncreaseScore(30, Point(0, 0), 0);  // shown in place
    EXPECT_EQ(ScoreEffects(), 1u);
    EXPECT_EQ(GM().Score(), 150);
}

// Counting and showing are apart in time. The goal is met and its bonus of 50 paid when the piece
// is destroyed, but OnChangeMissionRemainCount waits until the flying jewel lands.
TEST_F(GameManagerScoreTest, AJewelGoalIsCountedByDestroysAndHeardOnArrival) {
    Load("r r . . . . . . .");
    Goals({{0, 0, 1}});  // COLLECT_JEWEL of red, one to collect
    std::vector<std::string> arrived;
    auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
        [&arrived](const std::string& k) { arrived.push_back(k); });
    PieceDefinition* pd = At(0, 0).PD();
    // The destroy event is raised by hand, so what is tested is the goal's answer to it and not a
    // match on the board.
    pd->FireOnPieceDestroy(At(0, 0).Piece(), true, nullptr);
    // Counted at once, with the goal bonus; the second red finds the goal met.
    EXPECT_TRUE(GM().IsClearedAllMission());
    EXPECT_EQ(GM().Score(), 50);
    pd->FireOnPieceDestroy(At(1, 0).Piece(), true, nullptr);
    EXPECT_EQ(GM().Score(), 50);
    EXPECT_TRUE(arrived.empty());
    Frames(60);
    // One arrival for two destroyed reds: the second found nothing left to collect and sent no
    // jewel.
    EXPECT_EQ(arrived, (std::vector<std::string>{"COLLECT_JEWEL_0"}));
}

// Running out of moves is a loss only once no cell is unstable, since a falling piece may still
// meet the goal. An exploded bomb loses the level even with moves left.
TEST_F(GameManagerScoreTest, FailNeedsASettledBoard) {
    Load("r . . . . . . . .");
    level->allowedMoves = 1;
    // Written to the field itself, so no move event is raised on the way.
    GM().moves = 1;
    At(0, 0).UnstableCount(1);
    EXPECT_FALSE(GM().IsFailLevel());
    At(0, 0).UnstableCount(0);
    EXPECT_TRUE(GM().IsFailLevel());
    GM().moves = 0;
    EXPECT_FALSE(GM().IsFailLevel());
    GM().ExplodedBomb = true;
    EXPECT_TRUE(GM().IsFailLevel());
}

// The list is read as x, y pairs. Here (0,0) is a whole pair and the 3 has no partner, so it must
// be passed over. The cell (0,0) holds a plain red piece, which is not collected and stays.
TEST_F(GameManagerScoreTest, TreasureGoalsWithAnOddListDoNotReadPastTheEnd) {
    Load("r . . . . . . . .");
    level->sinkerGoal = std::vector<int>{0, 0, 3};
    EXPECT_FALSE(GM().CollectTreasure());
    EXPECT_EQ(Mark(0, 0), "r");
}

}  // namespace
