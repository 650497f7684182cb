// The shuffle: colours only, of the ordinary pieces; hidden and shown one cell a frame; a board
// that can never get a move loses the level; a pause during it is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using GS = SLF_GAMESTATE;

using support::kWithoutMove;

class ShuffleTest : public support::BoardTest {
  protected:
    ShuffleTest() {
        support::AddStandInKinds(*pieceManager);
        engine::UniformRandom::Seed(7);
        LSCommon::LSTool::Seed(7);
    }
    void Ready(const char* picture) {
        Load(picture);
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
        Frames(1);
        GM().State(GS::PLAY);
    }
    // Frames until the shuffle has left SHUFFLE; the frames it took.
    int RunShuffle(int maxFrames = 900) {
        int frames = 0;
        while (frames < maxFrames && GM().State() == GS::SHUFFLE) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    bool Hidden(int x, int y) {
        GamePiece* gp = At(x, y).Piece();
        return gp && gp->GO() && !gp->GO()->activeSelf();
    }
    int HiddenCount() {
        int n = 0;
        for (Board* bd : GM().Boards()) n += Hidden(bd->X(), bd->Y());
        return n;
    }
    std::vector<std::string> Marks() {
        std::vector<std::string> out;
        for (Board* bd : GM().Boards()) out.push_back(Mark(bd->X(), bd->Y()));
        return out;
    }
};

TEST_F(ShuffleTest, ABoardWithoutAMoveIsRecolouredUntilItHasOne) {
    Ready(kWithoutMove);
    ASSERT_FALSE(GM().IsSuggestablePieces());
    int shuffles = 0;
    auto sub = SLFRelay::OnShuffle.Subscribe([&shuffles] { ++shuffles; });
    GM().Shuffle();
    EXPECT_EQ(GM().State(), GS::SHUFFLE);
    EXPECT_EQ(shuffles, 1);
    RunShuffle();
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(GM().IsSuggestablePieces());
    // Same cells filled, every one a normal piece flagged for the match check, shown again.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const bool filled = y < 3 && x < 6 && !(x == 1 && y == 1);
            ASSERT_EQ(At(x, y).IsFilled(), filled) << Point(x, y).ToString();
            if (!filled) continue;
            EXPECT_EQ(At(x, y).PD()->pieceType, PieceDefinition::PieceType::NORMAL);
            EXPECT_TRUE(At(x, y).IsNeedMatchCheck());
            EXPECT_FALSE(Hidden(x, y));
        }
    EXPECT_FALSE(GM().playOverlayHandler.get_if()->IsShuffleShown());
}

TEST_F(ShuffleTest, ABoardWithAMoveKeepsItsColoursButItsShuffledPiecesBecomeNormal) {
    // A plain move (the red up from (2,0)) and, around it, pieces the shuffle treats apart: a line
    // piece it takes, a piece marked ignoreShuffle, a blocker, a rainbow that does not match, a
    // caged piece, a locked one.
    Ready(R"(
        H:y V:g B:p S:o Lb p . . .
        r r g o y b . . .
        b g r H:p y o . . .
    )");
    support::Cage(At(4, 1));
    const std::vector<std::string> before = Marks();
    GM().Shuffle();
    RunShuffle();
    EXPECT_EQ(GM().State(), GS::PLAY);
    std::vector<std::string> expected = before;
    // The two line pieces are turned into normal pieces of their colours.
    auto index = [](int x, int y) { return static_cast<size_t>(x + 9 * y); };
    expected[index(0, 2)] = "y";
    expected[index(3, 0)] = "p";
    EXPECT_EQ(Marks(), expected);
    // The cells left alone keep their flags off.
    for (Point pt : {Point(1, 2), Point(2, 2), Point(3, 2), Point(4, 1)})
        EXPECT_FALSE(At(pt.x, pt.y).IsNeedMatchCheck()) << pt.ToString();
    // The locked piece is matchable and not caged: it is shuffled too.
    EXPECT_TRUE(At(4, 2).IsNeedMatchCheck());
}

TEST_F(ShuffleTest, PiecesAreHiddenAndShownOneCellAFrame) {
    Ready(kWithoutMove);
    GM().Shuffle();
    std::vector<int> hidden;
    int frames = 0;
    while (GM().State() == GS::SHUFFLE && frames < 900) {
        Frames(1);
        ++frames;
        hidden.push_back(HiddenCount());
    }
    // 17 pieces: after 0.2 s one more is hidden each frame, and after 0.3 s more one is shown
    // again each frame.
    std::vector<int> rises, falls;
    for (size_t i = 0; i < hidden.size(); ++i) {
        const int step = hidden[i] - (i ? hidden[i - 1] : 0);
        ASSERT_LE(std::abs(step), 1) << "frame " << i;
        if (step > 0) rises.push_back(static_cast<int>(i));
        if (step < 0) falls.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(rises.size(), 17u);
    ASSERT_EQ(falls.size(), 17u);
    EXPECT_EQ(rises.back() - rises.front(), 16);  // one a frame
    EXPECT_EQ(falls.back() - falls.front(), 16);
    EXPECT_GE(falls.front() - rises.back(), 18);  // 0.3 s between
    EXPECT_GE(rises.front(), 11);                 // 0.2 s before
    EXPECT_EQ(hidden.back(), 0);
    // The puff's template is there (the pool reports a missing one).
    EXPECT_FALSE(Log().ContainsSubstring("BlockShuffle"));
}

TEST_F(ShuffleTest, ABoardThatCanNeverGetAMoveLosesTheLevel) {
    // One piece the shuffle may colour, among blockers: no colouring makes a move.
    Ready(R"(
        B:r B:g B:b . . . . . .
        B:y r B:p . . . . . .
    )");
    GM().Score(1234);
    std::vector<std::tuple<bool, int, int>> overs;
    auto sub = SLFRelay::OnGameOver.Subscribe(
        [&overs](bool win, int grade, int score) { overs.emplace_back(win, grade, score); });
    GM().Shuffle();
    RunShuffle();
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(GM().GameoverReason, GAMEOVER_REASON::NO_MORE_TO_MATCH);
    EXPECT_EQ(overs, (std::vector<std::tuple<bool, int, int>>{{false, 0, 1234}}));
    // The routine has ended: the piece stays hidden and nothing more happens.
    Frames(120);
    EXPECT_TRUE(Hidden(1, 0));
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(overs.size(), 1u);
}

TEST_F(ShuffleTest, APauseDuringTheShuffleIsKeptAndResumeGoesBackToWhereItWas) {
    // Paused and resumed while it runs: the shuffle goes on in SHUFFLE and ends in PLAY.
    Ready(kWithoutMove);
    GM().Shuffle();
    Frames(5);
    GM().Pause();
    EXPECT_EQ(GM().State(), GS::PAUSE);
    EXPECT_FALSE(GM().canMove);
    Frames(5);
    GM().Resume();
    EXPECT_EQ(GM().State(), GS::SHUFFLE);
    RunShuffle();
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(GM().canMove);

    // Paused while it runs and still paused when it ends: the pause stays, the chain stands
    // still behind it, and Resume goes back to play.
    Ready(kWithoutMove);
    GM().pump = GM().shufflePump.get();
    Play();
    Frames(1);  // the shuffle step starts the shuffle
    ASSERT_EQ(GM().State(), GS::SHUFFLE);
    GM().Pause();
    Frames(300);
    EXPECT_EQ(GM().State(), GS::PAUSE);
    EXPECT_EQ(HiddenCount(), 0);
    EXPECT_EQ(GM().pump, GM().shufflePump.get());
    GM().Resume();
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(GM().CanMove());
    Frames(1);
    EXPECT_EQ(GM().pump, GM().idlePump.get());

    // A plain pause comes back to the state it interrupted, also after a second pause.
    for (GS state : {GS::PLAY, GS::BONUS}) {
        GM().State(state);
        GM().Pause();
        GM().Pause();
        GM().Resume();
        EXPECT_EQ(GM().State(), state);
    }
}

}  // namespace
