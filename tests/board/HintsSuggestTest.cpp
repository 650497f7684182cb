// The hints of an idle board: which move the search shows and in what order of preference, the
// hint tween and the marks of two neighbouring special pieces, and when hints start and stop.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "engine/tween/TweenManager.h"
#include "modules/pool/LSPool.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using Pts = std::vector<Point>;
using Dir = SLF_DIRECTION;
using PT = PieceDefinition::PieceType;

// A stand-in kind that names the run cells its special piece would be made of, as the special
// pieces' own rules will: a line piece from a run of four across it, a bomb from two crossing
// runs, a rainbow from a run of five.
class ShapeKind : public support::StandInKind {
  public:
    using List = std::shared_ptr<std::vector<Board*>>;
    // The lists leave out the cell asked about, so three linked cells stand for a run of four. A
    // null list counts as length 0, and a kind whose shape is missing answers with an empty list
    // rather than null.
    List GetMatchedBoards(List linkX, List linkY) override {
        const size_t x = linkX ? linkX->size() : 0, y = linkY ? linkY->size() : 0;
        switch (pieceType) {
            case PT::HORIZONTAL:
                // The line piece lies across its run: four in a column make a HORIZONTAL piece,
                // four in a row a VERTICAL one.
                if (y >= 3) return linkY;
                break;
            case PT::VERTICAL:
                if (x >= 3) return linkX;
                break;
            case PT::BOMB:
                // Two linked cells each way plus the cell itself make two crossing threes.
                if (x >= 2 && y >= 2) {
                    // The row is copied before the column is appended, so the caller's linkX keeps
                    // its own length. The result lists row cells first, then column cells, an
                    // order the bomb case of the search test relies on.
                    auto both = std::make_shared<std::vector<Board*>>(*linkX);
                    both->insert(both->end(), linkY->begin(), linkY->end());
                    return both;
                }
                break;
            case PT::SPECIAL_FIVE:
                // Four linked cells are needed in one line; when both lines are long enough the
                // row is the one returned.
                if (x > 3) return linkX;
                if (y >= 4) return linkY;
                break;
            default:
                break;
        }
        return std::make_shared<std::vector<Board*>>();
    }
};

// The tests load a board from a text picture whose last line is y = 0, then read hints back as
// points. Some call the search directly on a still board; others let the idle step run by frames
// and watch the tweens and marks it starts.
class HintsSuggestTest : public support::BoardTest {
  protected:
    HintsSuggestTest() { support::AddStandInKinds(*pieceManager); }

    // The four special kinds take their shapes, with the stand-ins' flags.
    void WithShapes() {
        for (PT type : {PT::HORIZONTAL, PT::VERTICAL, PT::BOMB, PT::SPECIAL_FIVE}) {
            auto* standIn = dynamic_cast<support::StandInKind*>(GM().GetPieceDefinition(type));
            // The pointer is read just below, so a kind of another class must end the helper here.
            // A fatal assertion leaves only this function, not the test that called it.
            ASSERT_NE(standIn, nullptr);
            auto* shape = pieceManager->AddComponent<ShapeKind>();
            shape->pieceType = type;
            shape->isMatchable = standIn->isMatchable;
            shape->ignoreShuffle = standIn->ignoreShuffle;
            shape->isFallable = standIn->isFallable;
            shape->isDestroyable = standIn->isDestroyable;
            shape->viewTemplate = standIn->viewTemplate;
            shape->special = standIn->special;
            shape->combines = standIn->combines;
            GM().PieceDictionary[static_cast<int>(type)] = shape;
        }
    }

    // Points can be compared with literals in the case tables. The order of the cells is kept,
    // because the tests check order as well as content.
    static Pts Points(const std::vector<Board*>& cells) {
        Pts out;
        for (const Board* bd : cells) out.push_back(bd->PT());
        return out;
    }
    // Besides returning the cells, the search writes GM().suggestDirection, which tests read right
    // after this call.
    Pts Hint() { return Points(GM().GetBigSuggestablePieces()); }

    // This asks by the shared hint id, so it is true while a hint tween runs on any piece of the
    // board.
    static bool HintTweening() { return engine::TweenManager::IsTweening(Block::kSuggestId); }
    // The hint tweens running on a cell's piece.
    std::vector<engine::TweenPtr> HintTweens(int x, int y) {
        // A piece's transform may carry other tweens, so those found by transform are filtered by
        // the hint id. The cell must hold a piece, since its object is read without a check.
        std::vector<engine::TweenPtr> out;
        engine::GameObject* go = At(x, y).Piece()->GO();
        for (const engine::TweenPtr& t : engine::TweenManager::Find(engine::TweenId(&go->transform())))
            if (t->Id() == engine::TweenId(Block::kSuggestId)) out.push_back(t);
        return out;
    }
    // idleTime on this step counts down: a test sets it to the seconds left before the next hint.
    IdlePump& Idle() { return *GM().idlePump; }
    // The board in play, with a goal left, settled in the idle step.
    bool PlayUntilIdle(const char* picture) {
        // The goal has to be in place before play starts, or the end of the first turn could
        // decide something other than idle. The result is false when the board did not settle, so
        // callers assert it.
        Load(picture);
        KeepPlaying();
        Play();
        return RunUntilIdle();
    }
};

// One move: the red at (3, 0) to the left.
constexpr const char* kOneMove = R"(
    . . . . . . . . .
    b y b y . . . . .
    r r g r . . . . .
)";

// Each case gives the piece asked about, the linked cells its best swap would join, and the cell
// it would swap into. In the first case, red (4,3) moved down joins (4,1) and (4,0), a three;
// moved left to (3,3) it joins (3,4), (3,5) and (3,2), a four, so left wins. With (3,5) and (3,4)
// still red but (3,2) empty, both sides make three and down is taken first.
TEST_F(HintsSuggestTest, TheBestPartnerIsTheSwapWithTheMostRunCellsTheEarlierSideOnATie) {
    struct Case {
        const char* name;
        const char* picture;
        Point bd;
        Pts row, col;
        Pts target;  // empty: no "target"
    } cases[] = {
        {"down makes three, left makes four: left",
         R"(
            . . . r . . . . .
            . . . r . . . . .
            . . . g r . . . .
            . . . r b . . . .
            . . . . r . . . .
            . . . . r . . . .
        )",
         {4, 3},
         {},
         {{3, 4}, {3, 5}, {3, 2}},
         {{3, 3}}},
        {"down and left both make three: down",
         R"(
            . . . r . . . . .
            . . . r . . . . .
            . . . g r . . . .
            . . . . b . . . .
            . . . . r . . . .
            . . . . r . . . .
        )",
         {4, 3},
         {},
         {{4, 1}, {4, 0}},
         {{4, 2}}},
        {"right and left both make three: right",
         R"(
            . . . r . r . . .
            . . . r . r . . .
            . . . g r g . . .
        )",
         {4, 0},
         {},
         {{5, 1}, {5, 2}},
         {{5, 0}}},
        {"the row: left side nearest first, then the right side",
         R"(
            . . . r . . . . .
            . r r b r . . . .
        )",
         {3, 1},
         {{2, 0}, {1, 0}, {4, 0}},
         {},
         {{3, 0}}},
        {"the column: upward, then downward",
         R"(
            . r . . . . . . .
            . r . . . . . . .
            . g r . . . . . .
            . r . . . . . . .
        )",
         {2, 1},
         {},
         {{1, 2}, {1, 3}, {1, 0}},
         {{1, 1}}},
        {"one like cell on a side is no run",
         R"(
            . r g b . . . . .
            . . r . . . . . .
        )",
         {2, 0},
         {},
         {},
         {}},
        {"an empty cell has nothing",
         R"(
            r r . r . . . . .
        )",
         {2, 0},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        Load(c.picture);
        // The answer is keyed by name: "row" and "col" hold the linked cells without the moving
        // piece, "target" the cell to swap into.
        auto result = GM().GetCandidatesOfMatch2(&At(c.bd.x, c.bd.y));
        EXPECT_EQ(Points(result["row"]), c.row) << c.name;
        EXPECT_EQ(Points(result["col"]), c.col) << c.name;
        // The key is counted before it is indexed, because indexing a missing key would add it. An
        // empty "row" or "col" needs no such care: absent and empty read the same here.
        EXPECT_EQ(result.count("target"), c.target.empty() ? 0u : 1u) << c.name;
        if (!c.target.empty()) {
            EXPECT_EQ(Points(result["target"]), c.target) << c.name;
        }
    }
}

TEST_F(HintsSuggestTest, APartnerThatCannotBeSwappedOrAPieceThatCannotIsPassedOver) {
    const char* picture = R"(
        . . . r . . . . .
        . . . r . . . . .
        . . . g r . . . .
        . . . r b . . . .
        . . . . r . . . .
        . . . . r . . . .
    )";
    // Without a cage the left swap would win with four, as in the first case of the test above.
    Load(picture);
    // The left partner of four is caged: the three below wins.
    support::Cage(At(3, 3));
    // Caging (3,3) rules out that swap altogether, so the choice falls to the next best one, down
    // to (4,2), instead of giving no answer.
    auto result = GM().GetCandidatesOfMatch2(&At(4, 3));
    EXPECT_EQ(Points(result["target"]), (Pts{{4, 2}}));
    EXPECT_EQ(Points(result["col"]), (Pts{{4, 1}, {4, 0}}));
    // A caged piece is never moved.
    Load(picture);
    // Loading again dropped the first cage, so only the moving piece is held now and both of its
    // swaps are out.
    support::Cage(At(4, 3));
    result = GM().GetCandidatesOfMatch2(&At(4, 3));
    EXPECT_TRUE(result["row"].empty());
    EXPECT_TRUE(result["col"].empty());
    EXPECT_EQ(result.count("target"), 0u);
    // A null cell is accepted and gives an empty answer.
    EXPECT_TRUE(GM().GetCandidatesOfMatch2(nullptr)["row"].empty());
}

// The order of preference is rainbow, bomb, row of four, column of four, plain three; position on
// the board decides only between equals. Most pictures therefore put the weaker move at the lower
// index, so that a search stopping at the first hit would fail.
TEST_F(HintsSuggestTest, TheSearchPrefersTheBiggestSpecialThenIndexOrder) {
    // Without these shapes the four special kinds would not name the run cells that make them.
    WithShapes();
    struct Case {
        const char* name;
        const char* picture;
        Pts cells;  // the run cells, the piece to move last
        Dir direction;
    } cases[] = {
        {"a three on the bottom border",
         R"(
            r r g r . . . . .
        )",
         {{1, 0}, {0, 0}, {3, 0}},
         Dir::LEFT},
        {"a three down the right border",
         R"(
            . . . . . . . . r
            . . . . . . . . g
            . . . . . . . . r
            . . . . . . . . r
        )",
         {{8, 1}, {8, 0}, {8, 3}},
         Dir::DOWN},
        {"a three along the top border, moved up",
         R"(
            . . . . . . r g r
            . . . . . . b r g
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
        )",
         {{6, 8}, {8, 8}, {7, 7}},
         Dir::UP},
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
         {{6, 6}, {6, 7}, {6, 4}, {5, 5}},
         Dir::RIGHT},
        {"a row of four beats an earlier column of four",
         R"(
            . . . . . . . . .
            . . . . . r . . .
            . . . r r b r . .
            . . . . . . . . .
            . . . . . . . . .
            . r . . . . . . .
            . r . . . . . . .
            r g . . . . . . .
            . r . . . . . . .
        )",
         {{4, 6}, {3, 6}, {6, 6}, {5, 7}},
         Dir::DOWN},
        {"a bomb beats an earlier line",
         R"(
            . . . . . . . . .
            . . . . . . . . .
            . . . . r . . . .
            . . . . r . . . .
            . . r r g . . . .
            . . . . r . . . .
            . . . . . . . . .
            . . r . . . . . .
            r r b r . . . . .
        )",
         {{3, 4}, {2, 4}, {4, 5}, {4, 6}, {4, 3}},
         Dir::UP},
        {"a rainbow beats an earlier bomb",
         R"(
            . . . . . . . . .
            . . . . r . . . .
            . . r r g r r . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . r . . . . . .
            . . r . . . . . .
            r r g r . . . . .
        )",
         {{3, 6}, {2, 6}, {5, 6}, {6, 6}, {4, 7}},
         Dir::DOWN},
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
         {{1, 0}, {0, 0}, {2, 1}, {2, 2}, {3, 0}},
         Dir::LEFT},
        {"no run: a rainbow and its neighbour, the earlier cell first",
         R"(
            . . . . . . . . .
            g b S:r y . . . . .
        )",
         {{1, 0}, {2, 0}},
         Dir::LEFT},
        {"no run and no combination",
         R"(
            r g r g . . . . .
        )",
         {},
         Dir::NONE},
    };
    // In the bomb case the earlier line is red (2,1) moved down to (2,0), joining (1,0), (0,0) and
    // (3,0). The bomb comes from (4,3) moved up to (4,4), joining (3,4) and (2,4) in the row and
    // (4,5) and (4,6) in the column; it wins although it lies later.
    for (const Case& c : cases) {
        Load(c.picture);
        // The direction is cleared so that a value left by the case before cannot pass for this
        // one's; the last case, with no move, expects NONE.
        GM().suggestDirection = Dir::NONE;
        // The moving piece comes last in the list, after the run cells, and the direction tells
        // where it goes from there.
        EXPECT_EQ(Hint(), c.cells) << c.name;
        EXPECT_EQ(GM().suggestDirection, c.direction) << c.name;
    }
}

TEST_F(HintsSuggestTest, AKindWithoutARuleObjectIsPassedOver) {
    // The game's own scene registers normal pieces only: the rainbow move shows as a plain run.
    const char* rainbowMove = R"(
        . . . . r . . . .
        . . r r g r r . .
    )";
    // With the rainbow's rule, red (4,1) moved down to (4,0) would complete five in a row.
    Load(rainbowMove);
    // The search asks each special kind through this dictionary, so erasing the entries leaves it
    // with no object to ask.
    GM().PieceDictionary.erase(static_cast<int>(PT::SPECIAL_FIVE));
    GM().PieceDictionary.erase(static_cast<int>(PT::BOMB));
    GM().PieceDictionary.erase(static_cast<int>(PT::VERTICAL));
    GM().PieceDictionary.erase(static_cast<int>(PT::HORIZONTAL));
    // Without the rainbow's rule the earlier plain three wins.
    EXPECT_EQ(Hint(), (Pts{{5, 0}, {6, 0}, {3, 0}}));
    // Red (3,0) moved right to (4,0) joins (5,0) and (6,0). It stands before (4,1) in index order,
    // and among plain runs that counts more than the four cells (4,1) would join.
    EXPECT_EQ(GM().suggestDirection, Dir::RIGHT);
    // Passing over a missing kind must be a plain skip, not an exception that was caught and
    // logged.
    EXPECT_TRUE(Log().Messages(engine::LogType::Exception).empty());
}

// The picture has a single move, red (3,0) into (2,0), so a cage on either of these two cells
// leaves no hint, while a cage elsewhere changes nothing.
TEST_F(HintsSuggestTest, ACagedPieceIsNeverTheMovingPiece) {
    struct Case {
        const char* name;
        Point cage;
        Pts cells;
    } cases[] = {
        {"the moving piece", {3, 0}, {}},
        {"the partner", {2, 0}, {}},
        // A caged piece still matches where it stands.
        {"a run cell", {0, 0}, {{1, 0}, {0, 0}, {3, 0}}},
        {"an idle cell", {5, 0}, {{1, 0}, {0, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        Load(R"(
            r r g r . b . . .
        )");
        // Each round loads the picture anew, which clears the cage of the round before.
        support::Cage(At(c.cage.x, c.cage.y));
        EXPECT_EQ(Hint(), c.cells) << c.name;
    }
}

TEST_F(HintsSuggestTest, TheHintTweenRunsOnTheMovesPiecesAndTheMovedOneNudges) {
    Load(R"(
        r r g r . . . . .
    )");
    // Scale and places are taken before the hint starts, since the tween changes them and the stop
    // has to bring back exactly these values.
    const engine::Vector3 scale = At(3, 0).Piece()->Scale();
    const engine::Vector3 place = At(3, 0).Piece()->LocalPosition();
    const engine::Vector3 runPlace = At(0, 0).Piece()->LocalPosition();
    ASSERT_TRUE(GM().SuggestPiece());
    EXPECT_EQ(GM().SuggestedPieces(),
              (std::vector<GamePiece*>{At(1, 0).Piece(), At(0, 0).Piece(), At(3, 0).Piece()}));
    // One tween per hinted piece; the green at (2,0) is only swapped with and gets none.
    for (int x : {0, 1, 3}) EXPECT_EQ(HintTweens(x, 0).size(), 1u) << x;
    EXPECT_TRUE(HintTweens(2, 0).empty());
    // Ten frames give the tween time to move the piece by a measurable amount.
    Frames(10);
    // The red to move leans left, toward the green it swaps with; the run's pieces stay put.
    EXPECT_LT(At(3, 0).Piece()->LocalPosition().x, place.x);
    EXPECT_EQ(At(0, 0).Piece()->LocalPosition(), runPlace);
    // Stopping in the middle of a tween has to reset the pieces, not leave them where the tween
    // had brought them.
    GM().StopSuggestPiece();
    EXPECT_FALSE(HintTweening());
    EXPECT_TRUE(GM().SuggestedPieces().empty());
    EXPECT_EQ(At(3, 0).Piece()->LocalPosition(), place);
    EXPECT_EQ(At(3, 0).Piece()->Scale(), scale);
    GM().StopSuggestPiece();  // nothing shows: nothing to do
}

// The idle step may ask for a hint again while one is showing, so an unchanged move must not
// restart its tweens, while a changed piece or a changed move must.
TEST_F(HintsSuggestTest, TheSameMoveKeepsItsTweensADifferentOneStopsTheOld) {
    Load(R"(
        . . . . . . . . .
        . . . . . y y b y
        r r g r . . . . .
    )");
    ASSERT_TRUE(GM().SuggestPiece());
    const std::vector<engine::TweenPtr> first = HintTweens(3, 0);
    ASSERT_EQ(first.size(), 1u);
    Frames(5);
    ASSERT_TRUE(GM().SuggestPiece());
    // The tween pointers are compared, so a tween stopped and started anew would fail here even
    // though the count is still one.
    EXPECT_EQ(HintTweens(3, 0), first);
    EXPECT_TRUE(first[0]->IsActive());
    // The same piece on a new view (a reset piece): the hint starts again on the new view.
    At(3, 0).ResetPiece(GM().GetPieceDefinition(0), 0);
    At(3, 0).IsNeedMatchCheck(false);
    // The old tween ends with the reset itself, before the search is asked again.
    EXPECT_FALSE(first[0]->IsActive());
    ASSERT_TRUE(GM().SuggestPiece());
    ASSERT_EQ(HintTweens(3, 0).size(), 1u);
    const engine::TweenPtr renewed = HintTweens(3, 0)[0];
    // Renewing the hint for one piece must not stack a second tween on the others of the same
    // move.
    EXPECT_EQ(HintTweens(0, 0).size(), 1u);
    // The red move is gone; the yellow one in the row above is shown instead.
    At(3, 0).ChangeColorOnlyData(3);
    // With (3,0) no longer red the bottom row has no run to offer. Yellow (8,1) moved left to
    // (7,1) joins (6,1) and (5,1), a move that was there all along but came later in index order.
    ASSERT_TRUE(GM().SuggestPiece());
    EXPECT_FALSE(renewed->IsActive());
    for (int x : {0, 1, 3}) EXPECT_TRUE(HintTweens(x, 0).empty()) << x;
    EXPECT_EQ(GM().SuggestedPieces(),
              (std::vector<GamePiece*>{At(6, 1).Piece(), At(5, 1).Piece(), At(8, 1).Piece()}));
    for (int x : {5, 6, 8}) EXPECT_EQ(HintTweens(x, 1).size(), 1u) << x;
    // No move at all: nothing to show.
    At(8, 1).ChangeColorOnlyData(3);
    // The yellow hint is stopped by hand first, so the checks below show only that a failed search
    // starts nothing.
    GM().StopSuggestPiece();
    EXPECT_FALSE(GM().SuggestPiece());
    EXPECT_FALSE(HintTweening());
}

// The hint keeps a list of pieces that can be destroyed while it shows, so the stop has to pass
// over those gone and still restore the one that remains.
TEST_F(HintsSuggestTest, HintedPiecesDestroyedSinceAreSkippedAtTheStop) {
    Load(R"(
        r r g r . . . . .
    )");
    const engine::Vector3 scale = At(3, 0).Piece()->Scale();
    ASSERT_TRUE(GM().SuggestPiece());
    At(0, 0).RemovePiece();
    At(1, 0).RemovePiece();
    // The frames run with two of the three hinted pieces gone, so the running hint has to cope as
    // well as the stop.
    Frames(2);
    GM().StopSuggestPiece();
    EXPECT_FALSE(HintTweening());
    EXPECT_TRUE(GM().SuggestedPieces().empty());
    EXPECT_EQ(At(3, 0).Piece()->Scale(), scale);
    EXPECT_TRUE(Log().Messages(engine::LogType::Exception).empty());
}

// The bottom row also offers a red run, (3,0) to the left; the pair is marked all the same.
TEST_F(HintsSuggestTest, TwoNeighbouringSpecialsAreMarkedInsteadOfAMove) {
    Load(R"(
        . . . . . . . . .
        g H:b H:y r . . . . .
        r r g r . . . . .
    )");
    ASSERT_TRUE(GM().SuggestSpecialToSpecialPiece());
    const std::vector<engine::GameObject*> marks = GM().SuggestedSpecialPieceEffects();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->name(), "SpecialMatchNoticeEffect");
    EXPECT_EQ(marks[0]->transform().localPosition(), At(1, 1).Piece()->LocalPosition());
    EXPECT_EQ(marks[1]->transform().localPosition(), At(2, 1).Piece()->LocalPosition());
    EXPECT_TRUE(marks[0]->activeSelf() && marks[1]->activeSelf());
    // Asked again with the pair where it was: the same marks stay.
    ASSERT_TRUE(GM().SuggestSpecialToSpecialPiece());
    // The same objects are expected, so a repeated request does not take new marks or restart
    // their effect.
    EXPECT_EQ(GM().SuggestedSpecialPieceEffects(), marks);
    GM().StopSuggestSpecialToSpecialPiece();
    // The marks are switched off rather than destroyed, which is why the old pointers can still be
    // read after the stop.
    EXPECT_FALSE(marks[0]->activeSelf() || marks[1]->activeSelf());
    EXPECT_TRUE(GM().SuggestedSpecialPieceEffects().empty());
    // A second stop finds nothing showing and has nothing to do.
    GM().StopSuggestSpecialToSpecialPiece();
}

// Specials are tried in index order and the first with a special neighbour gives the pair, itself
// first. In the first case (0,0) is a special without one, so the search goes on to (4,1), whose
// neighbour (4,2) is above it.
TEST_F(HintsSuggestTest, TheSpecialPairIsTheFirstTwoNeighboursAndNeverACagedOne) {
    // A column pair, and a row pair later in index order.
    const char* kTwoPairs = R"(
        . . . . . . . . .
        . H:g . . . . . . .
        . V:b . . . H:r V:y . .
    )";
    struct Case {
        const char* name;
        const char* picture;
        std::vector<Point> cages;
        Pts pair;  // empty: no pair
    } cases[] = {
        {"the first special has no special neighbour",
         R"(
            . . . . S:r . . . .
            . . . . H:g . . . .
            H:b . . . . . . . .
        )",
         {},
         {{4, 1}, {4, 2}}},
        {"a column pair before a later row pair", kTwoPairs, {}, {{1, 0}, {1, 1}}},
        {"a caged special is passed over", kTwoPairs, {{1, 1}}, {{5, 0}, {6, 0}}},
        {"diagonal specials are no pair",
         R"(
            . H:g . . . . . . .
            V:b . . . . . . . .
        )",
         {},
         {}},
    };
    for (const Case& c : cases) {
        Load(c.picture);
        // With (1,1) caged, (1,0) has no partner left, so the pair moves on to (5,0) and (6,0).
        for (Point pt : c.cages) support::Cage(At(pt.x, pt.y));
        EXPECT_EQ(GM().SuggestSpecialToSpecialPiece(), !c.pair.empty()) << c.name;
        const std::vector<engine::GameObject*> marks = GM().SuggestedSpecialPieceEffects();
        // The count is asserted before the loop, because the marks index into c.pair.
        ASSERT_EQ(marks.size(), c.pair.size()) << c.name;
        for (size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(marks[i]->transform().localPosition(),
                      At(c.pair[i].x, c.pair[i].y).Piece()->LocalPosition())
                << c.name;
        // The marks are taken down before the next picture, or they could be counted again in a
        // case that expects none.
        GM().StopSuggestSpecialToSpecialPiece();
    }
}

TEST_F(HintsSuggestTest, AMovedPairGetsNewMarks) {
    Load(R"(
        . . . . . . . . .
        g H:b H:y r . . . . .
    )");
    ASSERT_TRUE(GM().SuggestSpecialToSpecialPiece());
    const std::vector<engine::GameObject*> old = GM().SuggestedSpecialPieceEffects();
    // The first special's view stands elsewhere now: the marks are placed again.
    At(1, 0).Piece()->LocalPosition(At(1, 0).Piece()->LocalPosition() + engine::Vector3{0.5f, 0, 0});
    // Whether marks are kept depends on where the pieces' views stand, not only on which cells
    // hold them: the piece is still in (1,0), but half a unit to the right.
    ASSERT_TRUE(GM().SuggestSpecialToSpecialPiece());
    const std::vector<engine::GameObject*> marks = GM().SuggestedSpecialPieceEffects();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->transform().localPosition(), At(1, 0).Piece()->LocalPosition());
    // An old mark may be handed out again for the new place, so only those not in use now have to
    // be switched off.
    for (engine::GameObject* mark : old)
        if (mark != marks[0] && mark != marks[1]) {
            EXPECT_FALSE(mark->activeSelf());
        }
}

TEST_F(HintsSuggestTest, TheIdleStepShowsTheHintAfterTheDelayAndAMoveEndsIt) {
    ASSERT_TRUE(PlayUntilIdle(kOneMove));
    // A fresh step hints on its first idle frame; start the wait over without a hint.
    GM().StopSuggestPiece();
    // The wait starts over at its full length here, so the frames below can be counted from a
    // known point.
    Idle().idleTime = GM().suggestionTimer;
    const int delayFrames = static_cast<int>(GM().suggestionTimer * 60);
    // The checks leave two frames of slack on each side of the delay for rounding. A timer of 3
    // seconds would be 180 frames: no hint after 178, a hint after 182.
    Frames(delayFrames - 2);
    EXPECT_FALSE(HintTweening());
    Frames(4);
    EXPECT_TRUE(HintTweening());
    EXPECT_EQ(GM().SuggestedPieces().size(), 3u);
    // The move ends the hint at once.
    Move({3, 0}, {2, 0});
    EXPECT_FALSE(HintTweening());
    EXPECT_TRUE(GM().SuggestedPieces().empty());
}

// Each case blocks the hint in one way only, then lifts the block and expects the hint, which
// shows that the block alone held it back.
TEST_F(HintsSuggestTest, NoHintWhileTheBoardIsNotIdle) {
    ASSERT_TRUE(PlayUntilIdle(kOneMove));
    struct Case {
        const char* name;
        bool booster, unsettled, paused;
    } cases[] = {
        {"a booster selected", true, false, false},
        {"a cell not settled", false, true, false},
        {"paused", false, false, true},
    };
    for (const Case& c : cases) {
        // The round before ended with a hint showing, so it is stopped before the next block is
        // set.
        GM().StopSuggestPiece();
        if (c.booster) items->SetSelectedItem(GAME_ITEM::HAMMER);
        // The unsettled cell lies away from the move, so the move itself stays possible.
        if (c.unsettled) At(6, 6).UnstableCount(1);
        if (c.paused) GM().Pause();
        // At 60 frames a second 0.01 is less than one frame, so the wait would be over at once;
        // thirty frames without a hint are then due to the block.
        Idle().idleTime = 0.01f;
        Frames(30);
        EXPECT_FALSE(HintTweening()) << c.name;
        // The booster and the cell can be reset in every case, as that changes nothing where they
        // were not set, but resuming is done only after a pause.
        items->SetSelectedItem(GAME_ITEM::NONE);
        At(6, 6).UnstableCount(0);
        if (c.paused) GM().Resume();
        Frames(2);
        // The hint is expected within two frames of the block going, not after another full wait.
        EXPECT_TRUE(HintTweening()) << c.name;
    }
}

TEST_F(HintsSuggestTest, TheIdleStepMarksASpecialPairAndPlaysNoMoveTween) {
    ASSERT_TRUE(PlayUntilIdle(R"(
        . . . . . . . . .
        g H:b H:y b . . . . .
        r r g r . . . . .
    )"));
    // 0.05 seconds are three frames, so five are enough for the idle step to act.
    Idle().idleTime = 0.05f;
    Frames(5);
    EXPECT_EQ(GM().SuggestedSpecialPieceEffects().size(), 2u);
    // The pool's count shows that the later idle frames took no marks beyond the two on show.
    EXPECT_EQ(LSPool::GetUsingItems("SpecialMatchNoticeEffect").size(), 2u);
    EXPECT_FALSE(HintTweening());
    EXPECT_TRUE(GM().SuggestedPieces().empty());
    // A player's move clears the special marks just as it clears the hint tween.
    Move({3, 0}, {2, 0});
    EXPECT_TRUE(GM().SuggestedSpecialPieceEffects().empty());
}

// A pair counts here only if its kinds combine, unlike the marks, which two plain line pieces also
// get. Otherwise the hint's last cell is the piece to move and its direction gives the partner:
// (3,0) going left gives (2,0).
TEST_F(HintsSuggestTest, TheSuggestedMoveIsACombiningPairElseTheHintedPieceAndItsPartner) {
    struct Case {
        const char* name;
        const char* picture;
        bool found;
        Point from, to;
    } cases[] = {
        {"a rainbow beside a line piece",
         R"(
            . . . . . . . . .
            g S:b H:y r . . . . .
            r r g r . . . . .
        )",
         true,
         {1, 1},
         {2, 1}},
        {"two line pieces that do not combine: the run",
         R"(
            . . . . . . . . .
            g H:b H:y b . . . . .
            r r g r . . . . .
        )",
         true,
         {3, 0},
         {2, 0}},
        {"a combination: the partner toward the first cell",
         R"(
            g b S:r y . . . . .
        )",
         true,
         {2, 0},
         {1, 0}},
        {"no move",
         R"(
            r g r g . . . . .
        )",
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        Load(c.picture);
        // No answer in the table points up, so finding UP again afterwards shows that the search's
        // own direction was not left behind.
        GM().suggestDirection = Dir::UP;
        // Both start as null, so the assertion below proves that a found move filled them in.
        Board* from = nullptr;
        Board* to = nullptr;
        EXPECT_EQ(GM().GetSuggestedMove(from, to), c.found) << c.name;
        if (c.found) {
            ASSERT_TRUE(from && to) << c.name;
            EXPECT_EQ(from->PT(), c.from) << c.name;
            EXPECT_EQ(to->PT(), c.to) << c.name;
        }
        EXPECT_EQ(GM().suggestDirection, Dir::UP) << c.name;
        // Asking for a move is a question only: it starts no tween and places no marks.
        EXPECT_FALSE(HintTweening()) << c.name;
        EXPECT_TRUE(GM().SuggestedSpecialPieceEffects().empty()) << c.name;
    }
}

// Each cell of the 9 by 9 board has an entry, an empty cell too, with an empty list. Exchanging
// (1,0) and (1,1) makes a green row above and a red row below, so each of the two names the other
// as its partner.
TEST_F(HintsSuggestTest, EveryCellComesWithItsOwnCandidates) {
    Load(R"(
        g r g . . . . . .
        r g r . . . . . .
    )");
    const std::map<Board*, std::vector<Board*>> all = GM().GetSuggestablePieces();
    EXPECT_EQ(all.size(), 81u);
    EXPECT_EQ(all.at(&At(1, 0)), std::vector<Board*>{&At(1, 1)});
    EXPECT_EQ(all.at(&At(1, 1)), std::vector<Board*>{&At(1, 0)});
    EXPECT_TRUE(all.at(&At(5, 5)).empty());
}

}  // namespace
