// Hints and the end of a level with the game's own line, bomb and X pieces: the hint preferences
// that need special shapes, bonus time's line pieces firing in the clean-up, and the line piece a
// continue brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/TweenManager.h"
#include "modules/LSTool.h"
#include "screenfw/PopupManager.h"
#include "screens/ClearAnimationHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlaySceneHandler.h"
#include "support/BoardFixture.h"
#include "support/PlayFixture.h"

namespace {

using Pts = std::vector<Point>;
using Dir = SLF_DIRECTION;
using PT = PieceDefinition::PieceType;
using GS = SLF_GAMESTATE;

using support::kTwoRedMoves;

// Steps the level frame by frame, so that line pieces which exist only for part of the clean-up
// are still counted, and tells hint cells apart by their coordinates.
class SpecialPlayTest : public support::PlayLevelTest {
  protected:
    // Keeps the order of the cells, so the last point is still the piece the hint moves.
    static Pts Points(const std::vector<Board*>& cells) {
        Pts out;
        for (const Board* bd : cells) out.push_back(bd->PT());
        return out;
    }
    // The line count is sampled after each frame, because the pieces may have fired before the
    // game over is reported. The list of game overs is not cleared here, so waiting for a second
    // one in the same test needs a count of 2. Returns false when the frame limit comes first.
    bool RunUntilOver(size_t count = 1, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && gameOvers.size() < count; ++i) {
            Frames(1);
            maxLines = std::max(maxLines, LineCount());
        }
        return gameOvers.size() >= count;
    }

    // The highest count seen by RunUntilOver; frames run directly through Frames do not add to it.
    int maxLines = 0;
};

// Pictures list the top row first, so the last line is y 0. In the first case the red at (5,5)
// moves right and completes x 6 from y 4 to y 7, beating the three on the bottom row. In the
// second, red (3,0) and yellow (6,1) each complete five cells, and the red one, lower on the
// board, wins.
TEST_F(SpecialPlayTest, HintsPreferTheBiggestRealSpecialThenIndexOrder) {
    struct Case {
        const char* name;
        const char* picture;
        Point moving;  // the piece the hint moves: the last cell of the hint
        Dir direction;
        size_t cells;
    } cases[] = {
        {"a four beats an earlier three",
         R"(
            . . . . . . . . .
            . . . . . . r . .
            . . . . . . r . .
            . . . . . r g . .
            . . . . . . r . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            r r g r . . . . .
        )",
         {5, 5},
         Dir::RIGHT,
         4},
        {"two bombs: the earlier moving piece",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . y . .
            . . . . . . y . .
            . . r . . . g y y
            . . r . . . y . .
            r r g r . . . . .
        )",
         {3, 0},
         Dir::LEFT,
         5},
    };
    for (const Case& c : cases) {
        Load(c.picture);
        // Cleared for each case, so the direction checked below comes from this search and not
        // from the case before.
        GM().suggestDirection = Dir::NONE;
        const Pts hint = Points(GM().GetBigSuggestablePieces());
        ASSERT_EQ(hint.size(), c.cells) << c.name;
        EXPECT_EQ(hint.back(), c.moving) << c.name;
        EXPECT_EQ(GM().suggestDirection, c.direction) << c.name;
    }
}

// The bottom row also offers a plain three in red. The pair at (1,1) and (2,1) must win over it,
// which is why both the suggested pieces and the suggest tween have to be absent.
TEST_F(SpecialPlayTest, TwoAdjacentRealSpecialsGetTheNoticeEffectsAndNoMoveTween) {
    Load(R"(
        . . . . . . . . .
        g B:b X:y b . . . . .
        r r g r . . . . .
    )");
    KeepPlaying();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    // Shortened only once the board is idle, so that five frames are enough to bring up the hint.
    GM().idlePump->idleTime = 0.05f;
    Frames(5);
    const std::vector<engine::GameObject*> marks = GM().SuggestedSpecialPieceEffects();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->name(), "SpecialMatchNoticeEffect");
    EXPECT_EQ(marks[0]->transform().localPosition(), At(1, 1).Piece()->LocalPosition());
    EXPECT_EQ(marks[1]->transform().localPosition(), At(2, 1).Piece()->LocalPosition());
    EXPECT_FALSE(engine::TweenManager::IsTweening(Block::kSuggestId));
    EXPECT_TRUE(GM().SuggestedPieces().empty());
}

TEST_F(SpecialPlayTest, BonusTimeLinePiecesFireInTheCleanUpUntilTheBoardSettles) {
    Ready(3, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    Move({1, 1}, {1, 0});
    ASSERT_TRUE(RunUntilOver()) << GM().ToString();
    EXPECT_GE(maxLines, 1) << "moves left became line pieces";
    EXPECT_EQ(LineCount(), 0) << GM().ToString();
    EXPECT_TRUE(GM().GetDestroyableSpecialPieces().empty());
    EXPECT_TRUE(GM().IsFinishDropAndMatch());
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(gameOvers[0][0], 1);
    EXPECT_GE(gameOvers[0][1], 1);
    EXPECT_EQ(gameOvers[0][2], GM().Score());
    // Runs well past the end, to show that the settled board does not report the game over again.
    Frames(120);
    EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(SpecialPlayTest, AContinueWithABoosterPlacesOneLinePieceAtTheFirstIdleFrame) {
    Ready(1, 6);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    Move({1, 1}, {1, 0});
    ASSERT_TRUE(RunUntilOver());
    ASSERT_EQ(GM().GameoverReason, GAMEOVER_REASON::MOVE);
    // No line piece may be left at this point, or the count of one below would not prove that the
    // continue placed it.
    ASSERT_EQ(LineCount(), 0);
    GM().AddExtraMoves(5);
    GM().ContinueGame(true);
    ASSERT_TRUE(RunUntilIdle());
    // The idle step places it once it follows an idle step.
    for (int i = 0; i < 10 && LineCount() == 0; ++i) Frames(1);
    EXPECT_EQ(LineCount(), 1) << GM().ToString();
    // Later idle frames must not place another one.
    Frames(60);
    EXPECT_EQ(LineCount(), 1);
}

}  // namespace
