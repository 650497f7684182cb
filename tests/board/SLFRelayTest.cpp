/*
 * Checks the static events through which board code tells listeners what happened. Subscribe
 * returns a token that holds the subscription, and the FireOn functions raise the events, some
 * adding work of their own: narrowing the score, working out stars, or raising the panel click
 * ahead of the piece click. Because the events are static and shared by all tests, each test keeps
 * its tokens local so that its listeners go when it ends.
 */
#include "board/SLFRelay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/NormalPiece.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

class SLFRelayTest : public BoardTest {};

// Uses a plain TEST under another suite name, since it needs no board and GoogleTest does not
// allow TEST and TEST_F in one suite.
TEST(SLFRelay, ADestroyedListenerIsNeverCalledAndNoListenerMeansNothing) {
    // Nobody listens: raising does nothing and fails nothing.
    SLFRelay::FireOnBoardStable();
    int calls = 0;
    engine::Subscription kept = SLFRelay::OnBoardStable.Subscribe([&calls] { ++calls; });
    {
        // A listener that goes without unsubscribing, as a rule object destroyed with its scene.
        struct Listener {
            int* calls;
            // Being a member, the token ends the subscription when the listener is destroyed.
            engine::Subscription token;
        };
        auto gone = std::make_unique<Listener>(Listener{&calls, {}});
        // The lambda holds a raw pointer to the listener, which is sound only because the token
        // dies along with it.
        gone->token = SLFRelay::OnBoardStable.Subscribe([l = gone.get()] { *l->calls += 100; });
        SLFRelay::FireOnBoardStable();
        // Both listeners ran: 1 from the kept one and 100 from the other.
        EXPECT_EQ(calls, 101);
    }
    SLFRelay::FireOnBoardStable();
    // Only the kept listener adds its 1; a call to the destroyed one would have added 100 more.
    EXPECT_EQ(calls, 102);
    EXPECT_EQ(SLFRelay::OnBoardStable.ListenerCount(), 1u);
}

TEST(SLFRelay, GameOverCarriesTheLowBitsOfTheScore) {
    std::vector<int> seen;
    auto token = SLFRelay::OnGameOver.Subscribe([&seen](bool win, int grade, int score) {
        seen = {win ? 1 : 0, grade, score};
    });
    // The score goes in as 64 bits and reaches listeners as an int. 2^32 + 7 keeps its low 32
    // bits, which are 7.
    SLFRelay::FireOnGameOver(true, 2, (int64_t{1} << 32) + 7);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 7}));
}

TEST_F(SLFRelayTest, StarsFollowEveryScoreChangeOnlyWhenSomeoneListens) {
    Load("r r b . . . . . .");
    level->scoreToReach = std::vector<int>{100, 200, 300};
    struct Case {
        int64_t score;
        std::optional<int> stars;
    };
    // Stars are the number of thresholds reached, and a threshold counts once the score equals it:
    // 299 gives 2 and 300 gives 3. Below the first one no star event is raised at all, hence
    // nullopt and not 0.
    const Case cases[] = {{0, std::nullopt}, {99, std::nullopt}, {100, 1}, {200, 2},
                          {299, 2},          {300, 3},           {5000, 3}};
    std::vector<int64_t> scores;
    auto scoreToken = SLFRelay::OnChangeScore.Subscribe([&scores](int64_t s) { scores.push_back(s); });
    // Without a star listener only the score event goes out.
    SLFRelay::FireOnChangeScore(500);
    EXPECT_EQ(scores, (std::vector<int64_t>{500}));
    std::optional<int> stars;
    auto starToken = SLFRelay::OnAchieveStar.Subscribe([&stars](int s) { stars = s; });
    for (const Case& c : cases) {
        // Cleared before each raise, so a value left from the previous case cannot pass for a new
        // event.
        stars.reset();
        SLFRelay::FireOnChangeScore(c.score);
        EXPECT_EQ(stars, c.stars) << "score " << c.score;
    }
    // A level missing thresholds never reaches the missing ones.
    level->scoreToReach = std::vector<int>{100};
    stars.reset();
    SLFRelay::FireOnChangeScore(1000);
    EXPECT_EQ(stars, 1);
    // With no thresholds at all, even a high score raises no star event.
    level->scoreToReach.reset();
    stars.reset();
    SLFRelay::FireOnChangeScore(1000);
    EXPECT_EQ(stars, std::nullopt);
}

TEST_F(SLFRelayTest, ATapOnAFilledCellRaisesThePanelThenThePiece) {
    Load(R"(
        # r . . . . . . .
    )");
    std::vector<std::string> order;
    auto a =
        SLFRelay::OnClickPanel.Subscribe([&order](Point pt) { order.push_back("panel " + pt.ToString()); });
    auto b =
        SLFRelay::OnClickPiece.Subscribe([&order](Point pt) { order.push_back("piece " + pt.ToString()); });
    // One call raises both events, the panel first, with the same point.
    SLFRelay::FireOnClickPiece(Point(1, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"panel " + Point(1, 0).ToString(),
                                               "piece " + Point(1, 0).ToString()}));
}

TEST_F(SLFRelayTest, APieceDestroyIsRaisedWithItsHitterAfterTheHookScores) {
    Load("r . . . . . . . .");
    GamePiece* gp = At(0, 0).Piece();
    PieceDefinition* pd = At(0, 0).PD();
    std::vector<std::pair<GamePiece*, PieceDefinition*>> seen;
    auto token = SLFRelay::OnPieceDestroy.Subscribe(
        [&seen](GamePiece* piece, PieceDefinition* hit) { seen.emplace_back(piece, hit); });
    // The return value is the score for a hit that is not a match. The event goes out once and
    // passes the null hitter on unchanged, so listeners have to expect null.
    EXPECT_EQ(pd->FireOnPieceDestroy(gp, false, nullptr), 30);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, gp);
    EXPECT_EQ(seen[0].second, nullptr);
}

}  // namespace
