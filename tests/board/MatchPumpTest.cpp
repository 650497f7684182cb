// The match step, driven directly: runs found and hit, scored with the combo, splashes, the walk
// order of the rule objects and the flags it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "board/NormalPiece.h"
#include "board/PanelDefinition.h"
#include "support/BoardFixture.h"
#include "support/HitStandIns.h"
#include "support/TestKinds.h"

namespace {

using support::BoardTest;

// A rule object that writes every offer into a journal and takes runs of at least `takes` in a row.
class ShapeKind : public PieceDefinition {
  public:
    std::vector<std::string>* journal = nullptr;
    size_t takes = 99;
    bool Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>&, int& score) override {
        journal->push_back(std::to_string(static_cast<int>(pieceType)) + "@" + bd->PT().ToString());
        if (linkX.size() + 1 < takes) return false;
        score = bd->Hit(true, true, 0, false, nullptr, false, -1, nullptr);
        return true;
    }
};

class StandStill : public PieceDefinition {
  public:
    StandStill() { isDestroyable = true; }
};

class MatchPumpTest : public BoardTest {
  protected:
    // Plain runs only: a four or five would make a line piece.
    MatchPumpTest() { support::OnlyNormalKind(*pieceManager); }
    MatchPump& Step() { return *GM().matchPump; }
    // The picture's pieces all flagged, as after a drop.
    void LoadFlagged(std::string_view picture) {
        Load(picture);
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(bd->IsFilled());
    }
    std::string Row(int y) {
        std::string out;
        for (int x = 0; x < 9; ++x) out += (x ? " " : "") + Mark(x, y);
        return out;
    }
    bool AnyFlag() {
        for (Board* bd : GM().Boards())
            if (bd->IsNeedMatchCheck()) return true;
        return false;
    }
};

TEST_F(MatchPumpTest, RunsAreClearedAndScoredWithTheComboBeforeTheirOwnRise) {
    struct Case {
        const char* name;
        const char* picture;
        int comboBefore;
        int64_t score;
        int comboAfter;
        std::vector<std::string> rows;  // rows 1 and 0 right after the step
    } cases[] = {
        {"a row of three",
         "g b g . . . . . .\nr r r . . . . . .",
         1,
         60,
         2,
         {"g b g . . . . . .", ". . . . . . . . ."}},
        {"a column of three",
         "r . . . . . . . .\nr . . . . . . . .\nr . . . . . . . .",
         1,
         60,
         2,
         {". . . . . . . . .", ". . . . . . . . ."}},
        {"a row of five scores a piece more each",
         "b b b b b . . . .",
         1,
         100,
         2,
         {". . . . . . . . .", ". . . . . . . . ."}},
        {"the third match of a cascade counts three times",
         "r r r . . . . . .",
         3,
         180,
         4,
         {". . . . . . . . .", ". . . . . . . . ."}},
        {"two runs in one pass: the second counts twice",
         "g g g . . . . . .\nr . r r r . . . .",
         1,
         60 + 120,
         3,
         {". . . . . . . . .", "r . . . . . . . ."}},
        {"no run", "r g r g . . . . .", 1, 0, 1, {". . . . . . . . .", "r g r g . . . . ."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadFlagged(c.picture);
        GM().score = 0;
        GM().ComboCount = c.comboBefore;
        GamePump* next = Step().Next();
        EXPECT_EQ(GM().Score(), c.score);
        EXPECT_EQ(GM().ComboCount, c.comboAfter);
        EXPECT_EQ(Row(1), c.rows[0]);
        EXPECT_EQ(Row(0), c.rows[1]);
        // A match hands on to the idle step (and from there to the drop); no run ends the cascade.
        EXPECT_EQ(next, c.score > 0 ? static_cast<GamePump*>(GM().idlePump.get()) : GM().trailerPump.get());
        EXPECT_FALSE(AnyFlag());
        Frames(10);
    }
}

TEST_F(MatchPumpTest, AnUnsettledBoardIsLeftAsItIs) {
    LoadFlagged("r r r . . . . . .");
    At(5, 0).UnstableCount(1);
    EXPECT_EQ(Step().Next(), &Step());
    EXPECT_EQ(Row(0), "r r r . . . . . .");
    EXPECT_TRUE(At(0, 0).IsNeedMatchCheck());
}

TEST_F(MatchPumpTest, APieceThatCannotMatchKeepsNoFlag) {
    auto* still = engine::GameObject::Create("kinds")->AddComponent<StandStill>();
    LoadFlagged("r r . . . . . . .");
    At(2, 0).ResetPiece(still, 0);
    ASSERT_TRUE(At(2, 0).IsNeedMatchCheck());
    EXPECT_EQ(Step().Next(), GM().trailerPump.get());
    EXPECT_FALSE(AnyFlag());
    EXPECT_TRUE(At(2, 0).IsFilled());
}

TEST_F(MatchPumpTest, RuleObjectsAreAskedLastRegisteredFirstAndAShapeTakenIsNotOfferedAgain) {
    // Registered after NORMAL, in this order: the five-in-a-row kind, then a kind that takes nothing.
    std::vector<std::string> journal;
    auto* five = pieceManager->AddComponent<ShapeKind>();
    five->pieceType = PieceDefinition::PieceType::SPECIAL_FIVE;
    five->hasMatchCondition = true;
    five->takes = 5;
    five->journal = &journal;
    auto* none = pieceManager->AddComponent<ShapeKind>();
    none->pieceType = PieceDefinition::PieceType::RAINBOW_X;
    none->hasMatchCondition = true;
    none->journal = &journal;
    auto* silent = pieceManager->AddComponent<ShapeKind>();
    silent->pieceType = PieceDefinition::PieceType::BOMB;
    silent->journal = &journal;  // no match condition: never asked
    Load("b b b b b . . . .");
    for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(false);
    At(0, 0).IsNeedMatchCheck(true);
    At(3, 0).IsNeedMatchCheck(true);
    EXPECT_EQ(Step().Next(), GM().idlePump.get());
    // The kind that takes nothing sees both flagged cells; the five-in-a-row kind takes the row at the first, and the
    // second, already hit, is no longer matchable when its turn comes.
    EXPECT_EQ(journal, (std::vector<std::string>{"35@[0,0]", "35@[3,0]", "4@[0,0]"}));
    EXPECT_EQ(Row(0), ". . . . . . . . .");
    EXPECT_EQ(GM().Score(), 100);
    // The second cell's flag went with the run; the first, whose hit was still going when
    // NORMAL's turn came, keeps its flag for the pass after it settles.
    EXPECT_FALSE(At(3, 0).IsNeedMatchCheck());
    EXPECT_TRUE(At(0, 0).IsNeedMatchCheck());
    EXPECT_FALSE(At(0, 0).IsStable());
}

TEST_F(MatchPumpTest, SplashTargetsAreTheNeighboursOfTheRunThatItsColourReaches) {
    using PT = PanelDefinition::PanelType;
    struct Case {
        const char* name;
        PT type;
        int panelColor;
        bool caged;
        bool listed;
    } cases[] = {
        {"a plain neighbour", PT::SNOW, 2, false, true},
        {"colour icing of the run's colour", PT::COLOR_ICING, 2, false, true},
        {"colour icing of another colour", PT::COLOR_ICING, 4, false, false},
        {"a burst cake of another colour", PT::BURST_CAKE, 4, false, false},
        {"a burst cake of the run's colour", PT::BURST_CAKE, 2, false, true},
        {"a caged neighbour", PT::SNOW, 2, true, false},
    };
    auto* kinds = engine::GameObject::Create("kinds").get();
    support::Journal journal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .\ng g g . . . . . .");
        // A panel hurt by any hit, splashes included, with a colour of its own.
        auto* icing = kinds->AddComponent<support::TestPanel>();
        icing->panelType = c.type;
        icing->destroyable = true;
        icing->splashHitable = true;
        Board& target = At(1, 1);
        target.ResetPanel(icing, 1, {}, c.panelColor);
        if (c.caged) target.SetLayer(Board::LAYER::CAGE, std::make_shared<support::TestCage>(journal, 1));
        std::vector<Board*> listed{&At(0, 0)};
        MatchPump::FindSplashTargets(&At(1, 0), 2, listed);
        // Up, then right; the left one was listed already, there is nothing below.
        std::vector<Board*> expected{&At(0, 0)};
        if (c.listed) expected.push_back(&target);
        expected.push_back(&At(2, 0));
        EXPECT_EQ(listed, expected);

        // The step itself: the run splashes the panel above it once, and never the cage.
        for (Board* bd : GM().Boards()) bd->IsNeedMatchCheck(bd->IsFilled());
        Step().Next();
        EXPECT_EQ(target.Panel()->Durability(), c.listed ? 0 : 1);
        EXPECT_TRUE(journal.empty());
        Frames(10);
    }
}

TEST_F(MatchPumpTest, OnlyNormalPiecesShowTheirEffectWithTheViewGivenBack) {
    GM();
    EXPECT_TRUE(MatchPump::IsShowEffectPiece(GM().GetPieceDefinition(0)));
    auto* still = engine::GameObject::Create("kinds")->AddComponent<StandStill>();
    EXPECT_FALSE(MatchPump::IsShowEffectPiece(still));
    EXPECT_FALSE(MatchPump::IsShowEffectPiece(nullptr));
}

}  // namespace
