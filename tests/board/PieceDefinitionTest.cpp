/*
 * Checks the shared defaults of PieceDefinition through a bare subclass, then the hooks that
 * NormalPiece overrides, run on a real board. The fixture turns a text picture into cells that
 * At(x, y) hands out, with the last picture line as y 0. The normal piece under test is definition
 * 0 of the game manager, so its settings come from there and not from the test. The hooks are
 * called directly, without the game loop, except where frames are run to let a destroyed cell
 * settle.
 */
#include "board/PieceDefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/GameManager.h"
#include "board/NormalPiece.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;

class PieceDefinitionTest : public BoardTest {};

// The base is abstract in use; a bare kind shows its defaults.
class BareKind : public PieceDefinition {};

TEST_F(PieceDefinitionTest, DefaultsAreSwitchableAndShadeFirstOnly) {
    auto* pd = engine::GameObject::Create("kinds")->AddComponent<BareKind>();
    EXPECT_TRUE(pd->isSwitchable);
    EXPECT_TRUE(pd->isDestroyableShaded);
    for (bool flag :
         {pd->isFallable, pd->isMatchable, pd->ignoreShuffle, pd->isDestroyable, pd->isSlidableSide,
          pd->isSplashHitable, pd->hasMatchCondition, pd->hasPerformPower, pd->IsBlocker(), pd->IsSpecial()})
        EXPECT_FALSE(flag);
    EXPECT_EQ(pd->createScore, 0);
    EXPECT_EQ(pd->destroyScore, 0);
    EXPECT_FLOAT_EQ(pd->effectTime(), 0.1f);
    EXPECT_FLOAT_EQ(pd->sequenceDelay(), 0.1f);
    EXPECT_EQ(pd->TemplateName(), "");
    EXPECT_EQ(pd->GetSpawnableDefinition(Point(0, 8)), nullptr);
    // Starting at 7 shows that a refusing Match still writes the score. The cell is null and both
    // links are empty, so the default has to refuse without reading them.
    int score = 7;
    Board* bd = nullptr;
    std::vector<Board*> x, y;
    EXPECT_FALSE(pd->Match(bd, x, y, score));
    EXPECT_EQ(score, 0);
}

TEST_F(PieceDefinitionTest, ColourDrawsStayWithinTheTemplatesChildren) {
    auto* pd = engine::GameObject::Create("kinds")->AddComponent<BareKind>();
    auto view = engine::GameObject::Create("ThreeColours");
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("c", view.get());
    pd->viewTemplate = view;
    GM();
    // Three children give the indices 0 to 2; an index of 3 would have no child to show. The draw
    // is random, hence the repeats.
    for (int i = 0; i < 12; ++i) EXPECT_LE(pd->GetRandomColorIndex(), 2);
}

class NormalPieceTest : public BoardTest {
  protected:
    // The cast is unchecked: it relies on definition 0 being a NormalPiece.
    NormalPiece& Normal() { return *static_cast<NormalPiece*>(GM().GetPieceDefinition(0)); }
    // The callback is static and outlives a test. One test stores a lambda that refers to its
    // local vector, so it must be cleared before another test destroys a piece.
    void TearDown() override { NormalPiece::OnAchieveQuest = nullptr; }
};

TEST_F(NormalPieceTest, TheSettingsMakeItAFallingMatchingPiece) {
    NormalPiece& normal = Normal();
    EXPECT_EQ(normal.pieceType, PieceDefinition::PieceType::NORMAL);
    EXPECT_TRUE(normal.isFallable && normal.isMatchable && normal.isDestroyable && normal.isSwitchable);
    EXPECT_FALSE(normal.isSplashHitable);
    EXPECT_EQ(normal.TemplateName(), "NormalBlock");
    // A normal piece spawns as itself at the asked point, where the base answers null.
    EXPECT_EQ(normal.GetSpawnableDefinition(Point(3, 8)), &normal);
}

TEST_F(NormalPieceTest, MatchAcceptsARunOfThreeEitherWayAndHitsTheCellByMatch) {
    Load(R"(
        g g g g . . . . .
        r r r . . . . . .
    )");
    Board* a = &At(0, 0);
    Board* b = &At(1, 0);
    Board* c = &At(2, 0);
    struct Case {
        std::vector<Board*> linkX, linkY;
        bool accepted;
    } cases[] = {
        {{b}, {a, c}, true},  // a column of three through the cell
        {{a, c}, {}, true},   // a row of three
        {{b}, {c}, false},    // two pairs are no run
        {{}, {}, false},
    };
    // The link lists leave out the offered cell, so two entries make a run of three. Links of one
    // and one stay refused, since the two directions are not added together.
    for (size_t i = 0; i < std::size(cases); ++i) {
        Case& k = cases[i];
        // Each case gets its own green cell in row 1, because an accepted match empties the cell
        // it was offered.
        Board* offered = &At(static_cast<int>(i), 1);
        // Match takes the pointer by reference and could redirect it; a normal piece leaves it on
        // the offered cell.
        Board* bd = offered;
        int score = 99;
        EXPECT_EQ(Normal().Match(bd, k.linkX, k.linkY, score), k.accepted) << i;
        EXPECT_EQ(bd, offered);
        // By a match the piece scores its destroyScore (a power hit would score 30); a refusal sets 0.
        EXPECT_EQ(score, k.accepted ? Normal().destroyScore : 0) << i;
        EXPECT_EQ(offered->IsFilled(), !k.accepted) << i;
        // The cell is emptied at once but counts as unstable until the destruction has run its
        // course.
        EXPECT_EQ(offered->UnstableCount(), k.accepted ? 1 : 0) << i;
    }
    Frames(30);
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(At(x, 1).IsStable()) << x;
        // Cases 0 and 1 were accepted, so just the cells at x 0 and 1 are now empty and ask for a
        // drop.
        EXPECT_EQ(At(x, 1).IsNeedDropCheck(), x < 2) << x;
    }
}

TEST_F(NormalPieceTest, MatchedBoardsAreTheVeryListOfTheRun) {
    GameManager& gm = GM();
    auto row = std::make_shared<std::vector<Board*>>(std::vector<Board*>{gm.Item(0, 0), gm.Item(1, 0)});
    auto column = std::make_shared<std::vector<Board*>>(
        std::vector<Board*>{gm.Item(2, 1), gm.Item(2, 2), gm.Item(2, 3)});
    // Shared pointers compare by address, so this wants the same list back and not an equal copy.
    // Two cells are enough for the row, and it wins although the column holds three.
    EXPECT_EQ(Normal().GetMatchedBoards(row, column), row);
    auto single = std::make_shared<std::vector<Board*>>(std::vector<Board*>{gm.Item(0, 0)});
    EXPECT_EQ(Normal().GetMatchedBoards(single, column), column);
    // With one cell in each list neither is a run. The answer is then a fresh empty list, so
    // callers can walk it without a null check.
    auto none = Normal().GetMatchedBoards(single, single);
    ASSERT_NE(none, nullptr);
    EXPECT_NE(none, single);
    EXPECT_TRUE(none->empty());
}

TEST_F(NormalPieceTest, DestroyScoresByWhatHitIt) {
    Load(R"(
        b . . . . . . . .
    )");
    auto* kinds = engine::GameObject::Create("kinds").get();
    auto* rainbow = kinds->AddComponent<BareKind>();
    rainbow->pieceType = PieceDefinition::PieceType::SPECIAL_FIVE;
    auto* line = kinds->AddComponent<BareKind>();
    line->pieceType = PieceDefinition::PieceType::HORIZONTAL;
    std::vector<int> quests;
    NormalPiece::OnAchieveQuest = [&quests](int color) { quests.push_back(color); };
    GamePiece* gp = At(0, 0).Piece();
    struct Case {
        bool byMatch;
        PieceDefinition* hitPD;
        int score;
    } cases[] = {{true, nullptr, Normal().destroyScore},
                 {false, rainbow, 120},
                 {false, line, 30},
                 {false, nullptr, 30}};
    // The hook scores and reports but leaves the piece usable, so one piece serves all four cases.
    // A match ignores the hitter; otherwise a SPECIAL_FIVE hitter gives 120, and both a line piece
    // and no hitter give 30.
    for (const Case& c : cases) EXPECT_EQ(Normal().FireOnPieceDestroy(gp, c.byMatch, c.hitPD), c.score);
    // One quest report per call, whatever the cause, carrying 3, the colour index of blue.
    EXPECT_EQ(quests, (std::vector<int>{3, 3, 3, 3}));
    // Without an effect manager or a trailer the effect still lasts the base effect time.
    EXPECT_FLOAT_EQ(Normal().ShowDestroyEffect(gp, nullptr), 0.1f);
}

TEST_F(NormalPieceTest, SearchAndSwapTakesTheFirstNormalPieceOfTheLink) {
    Load(R"(
        r . g b . . . . .
    )");
    Board* bd = &At(4, 0);
    std::vector<Board*> link{&At(1, 0), &At(2, 0), &At(3, 0)};
    // Cell 1 is empty and is passed over; the green piece in cell 2 is the first hit. The two
    // trade places: bd now points at cell 2, and the old cell 4 takes over its slot in the link.
    EXPECT_TRUE(Normal().SearchAndSwap(bd, link));
    EXPECT_EQ(bd, &At(2, 0));
    EXPECT_EQ(link, (std::vector<Board*>{&At(1, 0), &At(4, 0), &At(3, 0)}));
    std::vector<Board*> empties{&At(1, 0)};
    EXPECT_FALSE(Normal().SearchAndSwap(bd, empties));
    std::vector<Board*> x, y;
    EXPECT_FALSE(Normal().SwapMysteryPiece(bd, x, y));  // only a mystery piece is swapped away
}

TEST_F(NormalPieceTest, MergeEffectOnALockAndNotOnAPlainCell) {
    Load(R"(
        Lr r . . . . . . .
    )");
    EXPECT_TRUE(PieceDefinition::IsMergeEffect(&At(0, 0)));
    EXPECT_FALSE(PieceDefinition::IsMergeEffect(&At(1, 0)));
    EXPECT_FALSE(PieceDefinition::IsMergeEffect(&At(2, 0)));
    EXPECT_FALSE(PieceDefinition::IsSpecialPiece(&At(1, 0)));
    EXPECT_FALSE(PieceDefinition::IsMergeEffect(nullptr));
}

}  // namespace
