// Play start, bonus time, the skip, the continue after a loss and the end of a level, played on
// whole boards through the step routine, with the clear banner of the popup manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/UniformRandom.h"
#include "modules/LSTool.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screens/ClearAnimationHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlaySceneHandler.h"
#include "support/BoardFixture.h"
#include "support/PlayFixture.h"
#include "support/TestKinds.h"

namespace {

using GS = SLF_GAMESTATE;
using PieceType = PieceDefinition::PieceType;

using support::kTwoRedMoves;
// Rows count from the bottom, so the first swap drops the piece at (1,1) onto the bottom row, and
// the second lifts the one at (7,7) a row. They lie far apart, so the second can still be played
// after the first has been resolved. One swap meets a goal of 3, both together a goal of 6.
const Point kFirstFrom{1, 1}, kFirstTo{1, 0};
const Point kSecondFrom{7, 7}, kSecondTo{7, 8};

// Adds no behaviour of its own; a test finds it by the name of the game object that carries it.
class OtherPopup : public PopupHandler {};

// Plays whole levels and keeps what would be gone by the end: the relay subscriptions record
// events as they happen, and RunUntilOver looks at the popup and the state after each frame. The
// tests then judge the order and number of those records, not just the final state.
class PlayTest : public support::PlayLevelTest {
  protected:
    PlayTest() {
        support::AddStandInKinds(*pieceManager);
        bonusStarts = SLFRelay::OnStartBonus.Subscribe([this] { ++startBonusCount; });
        scores = SLFRelay::OnChangeScore.Subscribe([this](int64_t s) {
            // A step of exactly bonusScore between two reports is taken for one converted move;
            // gains of other sizes are just tracked. The line pieces are counted inside the event,
            // because the new piece is gone once it has fired.
            if (s - lastScore == GM().bonusScore)
                bonusPaid.push_back({engine::Time::frameCount(), LineCount()});
            // Updated on every report, paid or not, so the next difference covers a single step.
            lastScore = s;
        });
    }
    // Gives an empty string when no popup is open, so a test can compare with "" and needs no null
    // check.
    std::string TopPopup() {
        PopupHandler* top = PopupManager::CurrentPopup();
        return top ? top->GetName() : "";
    }
    // Frames until the level has ended `count` times; false when maxFrames pass first.
    bool RunUntilOver(size_t count = 1, int maxFrames = 3000) {
        // The end is tested before a frame is run, and count is the total in gameOvers, not the
        // number of new ends. After a loss and a continue a test therefore asks for 2. At 60
        // frames a second the default limit of 3000 frames is 50 s of play.
        for (int i = 0; i < maxFrames && gameOvers.size() < count; ++i) {
            Frames(1);
            // The negative start value makes this keep the first frame the character is seen;
            // later frames must not move it, since the 3 s are measured from here.
            if (clearCharacterFrame < 0 && playScene && playScene->IsClearCharacterShown())
                clearCharacterFrame = engine::Time::frameCount();
            // The banner and bonus time both pass before the level ends, so they are noted each
            // frame and the flags stay set.
            if (TopPopup() == ClearAnimationHandler::NAME) sawBanner = true;
            if (GM().State() == GS::BONUS) sawBonus = true;
        }
        return gameOvers.size() >= count;
    }
    // A second popup parent with a popup that stays open until closed.
    void AddOtherPopup(const std::string& name) {
        // The root stays inactive while it is put together, so the popup is already its child when
        // PopupParent becomes active.
        auto root = engine::GameObject::Create("OtherPopups");
        root->SetActive(false);
        engine::GameObject::Create(name, root.get())->AddComponent<OtherPopup>();
        root->AddComponent<PopupParent>();
        root->SetActive(true);
    }

    engine::Subscription bonusStarts, scores;
    struct Paid {
        int64_t frame;
        int lines;
    };
    std::vector<Paid> bonusPaid;
    int64_t lastScore = 0;
    int startBonusCount = 0;
    // Stays -1 until RunUntilOver first sees the clear character.
    int64_t clearCharacterFrame = -1;
    bool sawBanner = false, sawBonus = false;
};

// A second StartGame from PLAY is logged but not refused: OnGameStart is raised again and the
// state stays PLAY. The board must still come to rest afterwards.
TEST_F(PlayTest, StartGameOutsidePendingIsReportedAndGoesOn) {
    Ready(5, 3);
    int starts = 0;
    auto token = SLFRelay::OnGameStart.Subscribe([&starts] { ++starts; });
    GM().StartGame();
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(GM().enabledPump);
    EXPECT_TRUE(GM().sw.IsRunning());
    // Checked before the second call, because the same text is expected in the log right after it.
    EXPECT_FALSE(Log().ContainsSubstring("StartGame_:_State_is_not_'PENDING'."));
    GM().StartGame();
    EXPECT_TRUE(Log().ContainsSubstring("GameManager.StartGame_:_State_is_not_'PENDING'."));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(RunUntilIdle()) << "one step routine runs";
}

// Three moves are allowed and one swap meets the goal, which leaves two for bonus time. The checks
// follow the level in order: banner, conversions, firing of the specials, clear character, one
// report of the end.
TEST_F(PlayTest, AFullLevelEndsThroughTheBannerBonusTimeAndTheClearCharacter) {
    Ready(3, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    Move(kFirstFrom, kFirstTo);
    ASSERT_TRUE(RunUntilOver()) << GM().ToString();

    EXPECT_TRUE(sawBanner);
    EXPECT_TRUE(sawBonus);
    EXPECT_EQ(startBonusCount, 1);
    // UseMoves holds the player's own swap, while Moves() below also counts the two conversions
    // and reaches 3.
    EXPECT_EQ(GM().UseMoves, 1);
    // The two moves left became line pieces 0.15 s apart, each worth the bonus score.
    ASSERT_EQ(bonusPaid.size(), 2u);
    for (const Paid& paid : bonusPaid) EXPECT_GE(paid.lines, 1);
    // At 60 frames a second 0.15 s is 9 frames; the tenth allows for the timer running out just
    // after a frame.
    EXPECT_GE(bonusPaid[1].frame - bonusPaid[0].frame, 9);
    EXPECT_LE(bonusPaid[1].frame - bonusPaid[0].frame, 10);
    EXPECT_EQ(GM().Moves(), 3);
    // Every special piece fired and the board settled before the clear character's 3 s.
    EXPECT_EQ(LineCount(), 0) << GM().ToString();
    EXPECT_TRUE(GM().GetDestroyableSpecialPieces().empty());
    EXPECT_TRUE(GM().IsFinishDropAndMatch());
    EXPECT_EQ(playScene->ClearCharacterShowCount(), 1);
    EXPECT_FALSE(playScene->IsClearCharacterShown());
    ASSERT_GE(clearCharacterFrame, 0);
    // Three seconds are 180 frames. One less is accepted because the character is first noticed
    // after the frame that showed it.
    EXPECT_GE(engine::Time::frameCount() - clearCharacterFrame, 179);

    ASSERT_EQ(gameOvers.size(), 1u);
    // Each row of gameOvers holds the cleared flag, the stars and the score, in that order.
    EXPECT_EQ(gameOvers[0][0], 1);
    EXPECT_GE(gameOvers[0][1], 1);
    EXPECT_EQ(gameOvers[0][2], GM().Score());
    // The two conversions alone give twice bonusScore; what the matches and the fired pieces add
    // varies, so this is a lower bound.
    EXPECT_GE(GM().Score(), 2 * GM().bonusScore);
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(GM().GameoverReason, GAMEOVER_REASON::NONE);
    EXPECT_EQ(TopPopup(), "");

    // The game is over once: a late skip and more frames change nothing.
    const int64_t score = GM().Score();
    GM().StopBonusTime();
    Frames(120);
    EXPECT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(GM().Score(), score);
}

// The single allowed move meets the goal, so no move is left to convert and no special piece to
// fire. The level then ends as cleared without raising OnStartBonus.
TEST_F(PlayTest, AClearWithoutMovesOrSpecialsEndsWithOneStarAndNoBonus) {
    Ready(1, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    Move(kFirstFrom, kFirstTo);
    ASSERT_TRUE(RunUntilOver());
    // The run scored far below one star: the clear raised it.
    EXPECT_EQ(startBonusCount, 0);
    EXPECT_TRUE(bonusPaid.empty());
    EXPECT_EQ(gameOvers, (std::vector<std::vector<int>>{{1, 1, 1000}}));
}

// An open popup holds the banner back. The level waits in FINAL with need2ShowClearAnimation set,
// and closing the popup does not release it; CheckClearAnimation shows the banner and clears the
// mark.
TEST_F(PlayTest, AClearUnderAnOpenPopupShowsTheBannerOnlyAtCheckClearAnimation) {
    AddOtherPopup("PausePopup");
    Ready(4, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(PopupManager::Show("PausePopup"));
    Move(kFirstFrom, kFirstTo);
    // The wait is meant to run out: 600 frames are 10 s in which the level must not end.
    ASSERT_FALSE(RunUntilOver(1, 600));
    EXPECT_EQ(GM().State(), GS::FINAL);
    EXPECT_TRUE(GM().need2ShowClearAnimation);
    EXPECT_FALSE(sawBanner);
    PopupManager::Close();
    Frames(60);
    EXPECT_EQ(TopPopup(), "");
    EXPECT_EQ(GM().State(), GS::FINAL) << "nothing starts bonus time but the banner";
    GM().CheckClearAnimation();
    EXPECT_FALSE(GM().need2ShowClearAnimation);
    EXPECT_EQ(TopPopup(), ClearAnimationHandler::NAME);
    ASSERT_TRUE(RunUntilOver());
    EXPECT_EQ(startBonusCount, 1);
    // Four moves allowed less the one swap leaves three to pay, so the delay has cost no bonus.
    EXPECT_EQ(bonusPaid.size(), 3u);
    EXPECT_EQ(gameOvers.size(), 1u);
    GM().CheckClearAnimation();
    EXPECT_EQ(TopPopup(), "") << "the mark was used";
}

// One swap cannot meet a goal of 6, so the single move ends in a loss with reason MOVE. The same
// board is then continued with more moves and cleared, which gives a second row in gameOvers.
TEST_F(PlayTest, ALossOutOfMovesIsContinuedAndThenCleared) {
    Ready(1, 6);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    Move(kFirstFrom, kFirstTo);
    ASSERT_TRUE(RunUntilOver());
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(GM().GameoverReason, GAMEOVER_REASON::MOVE);
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(gameOvers[0], (std::vector<int>{0, 0, static_cast<int>(GM().Score())}));

    // The moves are added before the continue; with one of one used, the resumed board would still
    // be out of moves.
    GM().AddExtraMoves(5);
    GM().ContinueGame(false);
    EXPECT_EQ(GM().State(), GS::PLAY);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(gameOvers.size(), 1u);
    GM().ContinueGame(false);
    EXPECT_TRUE(Log().ContainsSubstring("GameManager.ContinueGame_:_State_is_not_'OVER'."));
    EXPECT_EQ(GM().State(), GS::PLAY) << "a continue outside OVER goes on as asked";
    ASSERT_TRUE(RunUntilIdle());

    Move(kSecondFrom, kSecondTo);
    // The loss is still the first row, so the clear is the second end to wait for.
    ASSERT_TRUE(RunUntilOver(2)) << GM().ToString();
    EXPECT_EQ(gameOvers[1][0], 1);
    EXPECT_GE(gameOvers[1][1], 1);
    EXPECT_EQ(bonusPaid.size(), 4u) << "six moves allowed, two used";
    Frames(120);
    EXPECT_EQ(gameOvers.size(), 2u);
}

// State, moves and score are set by hand, which puts the manager just before bonus time without
// playing a match. The skip comes while the banner is still open, so paying and ending must not
// depend on the banner's close.
TEST_F(PlayTest, ASkipPaysTheMovesLeftAndEndsAtOnceAndTheBannerStartsNothingAfterIt) {
    Ready(5, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    GM().Moves(1);
    GM().Score(1500);
    GM().State(GS::FINAL);
    GM().ExecuteBonusTime();
    ASSERT_EQ(TopPopup(), ClearAnimationHandler::NAME);
    GM().StopBonusTime();
    // One of five moves is used, so the skip pays 5 - 1 = 4 times bonusScore on top of 1500.
    EXPECT_EQ(GM().Score(), 1500 + 4 * GM().bonusScore);
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(gameOvers, (std::vector<std::vector<int>>{{1, 3, 1500 + 4 * GM().bonusScore}}));
    // The banner closes later; bonus time was forgotten and does not start.
    ASSERT_FALSE(RunUntilOver(2, 300));
    EXPECT_EQ(TopPopup(), "");
    EXPECT_FALSE(sawBonus);
    EXPECT_EQ(startBonusCount, 0);
    GM().StopBonusTime();
    EXPECT_EQ(gameOvers.size(), 1u);
}

// Six moves less one swap leave five conversions, and the skip comes after the second. The moves
// still left are paid, the level ends once and no further line piece is made.
TEST_F(PlayTest, ASkipDuringBonusTimeEndsItAndEndGameForgetsIt) {
    Ready(6, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    Move(kFirstFrom, kFirstTo);
    // Stepped by hand because the test has to stop in the middle of bonus time, where RunUntilOver
    // would run on to the end.
    for (int i = 0; i < 3000 && bonusPaid.size() < 2; ++i) Frames(1);
    ASSERT_EQ(bonusPaid.size(), 2u);
    ASSERT_EQ(GM().State(), GS::BONUS);
    // Moves and score are read before the skip, which changes the score that the expected sum is
    // built from.
    const int left = GM().AllowedMoves() - GM().Moves();
    const int64_t before = GM().Score();
    GM().StopBonusTime();
    EXPECT_EQ(GM().Score(), before + static_cast<int64_t>(left) * GM().bonusScore);
    EXPECT_EQ(gameOvers.size(), 1u);
    Frames(600);
    EXPECT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(bonusPaid.size(), 2u) << "no conversion after the skip";

    // A quit while the banner shows: its close starts nothing, and a skip after it does nothing.
    gameOvers.clear();
    GM().Reset(level);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    GM().State(GS::FINAL);
    GM().ExecuteBonusTime();
    // The quit is not reported as a game over: gameOvers stays empty, and the skip that follows
    // pays and reports nothing.
    GM().EndGame(GAMEOVER_REASON::QUIT);
    GM().StopBonusTime();
    Frames(300);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_EQ(GM().State(), GS::OVER);
    EXPECT_EQ(GM().GameoverReason, GAMEOVER_REASON::QUIT);
}

// A conversion needs a normal piece to turn into a line piece, and this board starts with none.
// One move is spent on firing the specials instead, and the pieces that fall in afterwards let the
// other two be converted.
TEST_F(PlayTest, WithNoNormalPieceLeftTheSpecialsFireForAMoveAndTheConversionsGoOnAfterwards) {
    // Line pieces only, in colours that make no run.
    std::string picture;
    // Rows are written from the top, so y runs down from 8. Along a row the colour number goes up
    // by 1 and along a column by 2, modulo 4, so no two adjacent cells share a colour. The bottom
    // row starts 0, 1, 2, 3 and the one above it 2, 3, 0, 1.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x)
            picture += std::string((x + y) % 2 ? "H:" : "V:") + support::kColorLetters[(x + 2 * y) % 4] + " ";
        picture += "\n";
    }
    Ready(3, 3, picture.c_str());
    GM().StartGame();
    GM().State(GS::FINAL);
    GM().ExecuteBonusTime();
    ASSERT_TRUE(RunUntilOver());
    EXPECT_EQ(startBonusCount, 1);
    // The first move went to the clean-up; the refill brought normal pieces for the other two.
    EXPECT_EQ(bonusPaid.size(), 2u);
    // All three moves are counted, although the one used for the clean-up paid no bonusScore.
    EXPECT_EQ(GM().Moves(), 3);
    EXPECT_EQ(LineCount(), 0) << GM().ToString();
    EXPECT_EQ(gameOvers.size(), 1u);
}

// The fail step is called directly while moves are left and nothing is lost. It must check again
// for itself, hand back the idle step and report no end.
TEST_F(PlayTest, AFailStepThatFindsNothingLostGoesBackToPlayOnTheIdleStep) {
    Ready(5, 3);
    GM().StartGame();
    ASSERT_TRUE(RunUntilIdle());
    GamePump* next = GM().failPump->Next();
    EXPECT_TRUE(Log().ContainsSubstring("GameManager.ExecuteFail"));
    EXPECT_EQ(next, GM().idlePump.get());
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(gameOvers.empty());
    Frames(60);
    EXPECT_EQ(GM().State(), GS::PLAY);
    EXPECT_TRUE(gameOvers.empty());
}

// The list runs from the bottom row up and from left to right within a row: (1,0), (0,1), (2,1).
// Destroying walks it backwards, so the hits arrive as (2,1), (0,1), (1,0).
TEST_F(PlayTest, SpecialPiecesAreFoundInListOrderOnDestroyablePanelsAndHitLastToFirst) {
    Ready(5, 3, R"(
        . . . . . . . . .
        H:r r V:g . . . . . .
        r S:b g . . . . . .
    )");
    EXPECT_EQ(GM().GetDestroyableSpecialPiece(), &At(1, 0));
    std::vector<Board*> found = GM().GetDestroyableSpecialPieces();
    EXPECT_EQ(found, (std::vector<Board*>{&At(1, 0), &At(0, 1), &At(2, 1)}));
    EXPECT_TRUE(GM().ExistBonusTime());
    std::vector<Point> hit;
    auto token = SLFRelay::OnPieceDestroy.Subscribe(
        [&hit](GamePiece* gp, PieceDefinition*) { hit.push_back(gp->Owner()->PT()); });
    EXPECT_TRUE(GM().DestroyAllSpecialPiece());
    Frames(60);
    EXPECT_EQ(hit, (std::vector<Point>{{2, 1}, {0, 1}, {1, 0}}));
    // False says there was nothing left to fire.
    EXPECT_FALSE(GM().DestroyAllSpecialPiece());
    // With all five moves used and no special piece on the board, neither reason for bonus time
    // remains.
    GM().Moves(5);
    EXPECT_FALSE(GM().ExistBonusTime());
}

}  // namespace
