#include "obstacles/BlockerPiece.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "obstacles/ChocolateCaramelPiece.h"
#include "obstacles/Jollyfish.h"
#include "obstacles/SnowmanPanel.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using support::BoardTest;
using PT = PieceDefinition::PieceType;
using MISSION = PlayOverlayHandler::MISSION;

class BlockerPieceTest : public BoardTest {
  protected:
    BlockerPiece& Kind(PT type) {
        auto* kind = dynamic_cast<BlockerPiece*>(GM().GetPieceDefinition(type));
        if (!kind) throw std::logic_error("no blocker kind " + std::to_string(static_cast<int>(type)));
        return *kind;
    }
    // The remaining count of the goal, -1 when the level does not show it.
    int Remain(const std::string& key) {
        for (const auto& goal : GM().playOverlayHandler.get_if()->Goals())
            if (goal.key == key) return goal.remain;
        return -1;
    }
    void ShowGoal(int missionIndex, int missionType, int count) {
        level->missionDatas->push_back({missionIndex, missionType, count});
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
    }
    // A power hit: no run, no colour.
    void PowerHit(Point pt) { At(pt.x, pt.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr); }
};

// A board without a run and without a piece of colour 0 next to (4, 4), so what a destroyed
// blocker leaves there never matches.
constexpr const char* kFull = support::kFullWithoutRun;

// Each kind counts its own goal when the level shows it, and earns its destroyScore whether or not;
// the two-layer jollyfish counts nothing and leaves a one-layer one.
TEST_F(BlockerPieceTest, ADestroyedBlockerCountsItsGoalOnlyWhereTheLevelShowsIt) {
    struct Case {
        PT type;
        const char* key;
        int blockerType;
        bool counts;
        const char* left;
    } cases[] = {
        {PT::JOLLYFISH, "ELIMINATE_BLOCKER_JOLLYFISH", 0, true, "."},
        {PT::CHOCOLATE_CARAMEL, "ELIMINATE_BLOCKER_INCREASER_HOLDER", 2, true, "."},
        {PT::SUGAR_COOKIE, "ELIMINATE_BLOCKER_CHANGER_TO_NORMALBLOCK", 3, true, "r"},
        {PT::JOLLYFISH_2, "ELIMINATE_BLOCKER_JOLLYFISH", 0, false, "26:r"},
    };
    for (const Case& c : cases) {
        for (bool shown : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (shown ? " shown" : " not shown") + " type " +
                         std::to_string(static_cast<int>(c.type)));
            Load(kFull);
            KeepPlaying();
            if (shown) ShowGoal(static_cast<int>(MISSION::ELIMINATE_BLOCKER), c.blockerType, 3);
            BlockerPiece& kind = Kind(c.type);
            At(4, 4).ResetPiece(&kind, kind.GetColorIndex());
            int arrivals = 0;
            auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
                [&](const std::string& key) { arrivals += key == c.key; });
            const int64_t before = GM().Score();
            PowerHit({4, 4});
            Frames(90);
            EXPECT_EQ(GM().Score() - before, kind.destroyScore);
            EXPECT_EQ(Remain(c.key), shown ? (c.counts ? 2 : 3) : -1);
            EXPECT_EQ(arrivals, shown && c.counts ? 1 : 0);
            EXPECT_EQ(Mark(4, 4), c.left);
        }
    }
}

// What follows a destroyed blocker in its cell: a cookie leaves a normal piece of the breaking
// run's colour (colour 0 after a power) in that colour's quartz skin, a two-layer jollyfish a
// jollyfish in that colour, a caramel a snowman of one layer, a jollyfish nothing.
TEST_F(BlockerPieceTest, ADestroyedBlockerLeavesItsSuccessor) {
    struct Case {
        const char* name;
        PT type;
        bool splash;
        int matchColor;
        std::string mark;
        std::string view;
        PanelDefinition::PanelType panel;
    } cases[] = {
        {"cookie by a blue run", PT::SUGAR_COOKIE, true, 3, "b", GamePiece::QuartzSkin[3],
         PanelDefinition::PanelType::BASIC},
        {"cookie by a power", PT::SUGAR_COOKIE, false, -1, "r", GamePiece::QuartzSkin[0],
         PanelDefinition::PanelType::BASIC},
        {"two-layer jollyfish by a green run", PT::JOLLYFISH_2, true, 2, "26:g", "JollyfishBlock",
         PanelDefinition::PanelType::BASIC},
        {"jollyfish by a power", PT::JOLLYFISH, false, -1, ".", "", PanelDefinition::PanelType::BASIC},
        {"caramel by a run", PT::CHOCOLATE_CARAMEL, true, 1, ".", "", PanelDefinition::PanelType::SNOWMAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kFull);
        BlockerPiece& kind = Kind(c.type);
        At(4, 4).ResetPiece(&kind, kind.GetColorIndex());
        At(4, 4).Hit(false, true, 0, c.splash, nullptr, false, c.matchColor, nullptr);
        Frames(60);
        EXPECT_EQ(Mark(4, 4), c.mark);
        EXPECT_EQ(At(4, 4).PND()->panelType, c.panel);
        if (c.panel == PanelDefinition::PanelType::SNOWMAN) {
            EXPECT_EQ(At(4, 4).Panel()->Durability(), 0);
        }
        if (!c.view.empty()) {
            ASSERT_NE(At(4, 4).Piece()->GO(), nullptr);
            EXPECT_EQ(At(4, 4).Piece()->GO()->name(), c.view);
            // Whatever its colour, the new piece shows a look.
            ASSERT_NE(At(4, 4).Piece()->Block(), nullptr);
            EXPECT_NE(At(4, 4).Piece()->Block()->GetCurrentSpriteRenderer(), nullptr);
        }
        EXPECT_TRUE(At(4, 4).IsStable());
    }
}

// A successor kind the scene does not register is reported and the cell is left empty.
TEST_F(BlockerPieceTest, AnUnregisteredSuccessorIsReportedAndSkipped) {
    for (auto* pd : pieceManager->GetComponents<PieceDefinition>())
        if (pd->pieceType == PT::JOLLYFISH) engine::GameObject::DestroyImmediate(pd);
    Load(kFull);
    BlockerPiece& kind = Kind(PT::JOLLYFISH_2);
    At(4, 4).ResetPiece(&kind, 0);
    PowerHit({4, 4});
    Frames(30);
    EXPECT_EQ(Mark(4, 4), ".");
    EXPECT_TRUE(Log().ContainsSubstring("no_piece_of_type_26_is_registered"));
}

// The generator, driven as the board drives it: "M" a player move, "S" a settled board, "J" a
// one-layer jollyfish put on the board, a digit the drop step asking for a new piece in that
// column ("y" when the kind answers with itself, which then stands on the board, "n" otherwise).
// The game-ready event starts every script.
TEST_F(BlockerPieceTest, TheGeneratorFollowsItsIntervalLimitsBudgetAndColumns) {
    using Columns = std::optional<std::vector<int>>;
    struct Case {
        const char* name;
        PT kind;
        std::optional<Data::ImpressionInfo> info;  // at the kind's index; none: no blockerInfos
        Columns blockerColumns, defaultColumns;
        const char* script;
        const char* answers;
    } cases[] = {
        {"the interval counts moves",
         PT::CHOCOLATE_CARAMEL,
         Data::ImpressionInfo{true, 2, 1, 3, 1, 0},
         {},
         {},
         "4 M 4 M 4",
         "nny"},
        {"one spawn per settled board",
         PT::CHOCOLATE_CARAMEL,
         Data::ImpressionInfo{true, 0, 1, 5, 1, 0},
         {},
         {},
         "4 4 S 4 4",
         "ynyn"},
        {"a spawn restarts the interval at the settled board",
         PT::SUGAR_COOKIE,
         Data::ImpressionInfo{true, 1, 1, 5, 1, 0},
         {},
         {},
         "M 4 4 S 4 M 4",
         "ynny"},
        {"below the minimum the budget is passed",
         PT::SUGAR_COOKIE,
         Data::ImpressionInfo{true, 0, 3, 5, 1, 0},
         {},
         {},
         "4 4 4 4 S 4 4",
         "yyynyn"},
        {"the maximum stops it",
         PT::CHOCOLATE_CARAMEL,
         Data::ImpressionInfo{true, 0, 1, 2, 3, 0},
         {},
         {},
         "4 4 4",
         "yyn"},
        {"a maximum of 0 is taken as 1",
         PT::CHOCOLATE_CARAMEL,
         Data::ImpressionInfo{true, 0, 1, 0, 1, 0},
         {},
         {},
         "4 S 4",
         "yn"},
        {"a maximum of 0 never counts a move",
         PT::CHOCOLATE_CARAMEL,
         Data::ImpressionInfo{true, 1, 1, 0, 1, 0},
         {},
         {},
         "M M 4",
         "n"},
        {"disabled", PT::CHOCOLATE_CARAMEL, Data::ImpressionInfo{false, 0, 1, 5, 5, 0}, {}, {}, "4", "n"},
        {"no blocker settings", PT::SUGAR_COOKIE, std::nullopt, {}, {}, "4 M S 4", "nn"},
        {"only the blocker columns", PT::CHOCOLATE_CARAMEL, Data::ImpressionInfo{true, 0, 1, 5, 5, 0},
         Columns{{2, 6}}, Columns{{4}}, "4 2 6", "nyy"},
        {"the default columns without blocker columns", PT::CHOCOLATE_CARAMEL,
         Data::ImpressionInfo{true, 0, 1, 5, 5, 0}, std::nullopt, Columns{{4}}, "2 4", "ny"},
        {"empty blocker columns", PT::CHOCOLATE_CARAMEL, Data::ImpressionInfo{true, 0, 1, 5, 5, 0},
         Columns{std::vector<int>{}}, Columns{{4}}, "4 0", "nn"},
        {"neither list: every column", PT::SUGAR_COOKIE, Data::ImpressionInfo{true, 0, 1, 5, 5, 0},
         std::nullopt, std::nullopt, "0 8", "yy"},
        {"a jollyfish level of the one-layer kind",
         PT::JOLLYFISH,
         Data::ImpressionInfo{true, 0, 1, 5, 5, 26},
         {},
         {},
         "4",
         "y"},
        {"the one-layer kind in a two-layer level",
         PT::JOLLYFISH,
         Data::ImpressionInfo{true, 0, 1, 5, 5, 27},
         {},
         {},
         "4",
         "n"},
        {"the two-layer kind counts every jollyfish",
         PT::JOLLYFISH_2,
         Data::ImpressionInfo{true, 0, 1, 2, 5, 27},
         {},
         {},
         "J 4 4",
         "yn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        const int viewsBefore = Jollyfish::TotalCount;
        BlockerPiece& kind = Kind(c.kind);
        if (c.info) {
            level->blockerInfos.emplace(4);
            (*level->blockerInfos)[static_cast<size_t>(kind.Type())] = *c.info;
        }
        level->blockerSpawnColumn = c.blockerColumns;
        level->defaultSpawnColumn = c.defaultColumns;
        SLFRelay::FireOnGameReady();
        std::string answers;
        int placed = 0;
        auto place = [&](PieceDefinition* pd) {
            At(placed % 9, placed / 9).ResetPiece(pd, pd->GetColorIndex());
            ++placed;
        };
        for (const char* s = c.script; *s; ++s) {
            if (*s == 'M') SLFRelay::FireOnPlayerMove();
            if (*s == 'S') SLFRelay::FireOnBoardStable();
            if (*s == 'J') place(&Kind(PT::JOLLYFISH));
            if (*s >= '0' && *s <= '8') {
                PieceDefinition* pd = kind.GetSpawnableDefinition({*s - '0', 8});
                answers += pd ? "y" : "n";
                if (pd) place(pd);
            }
        }
        EXPECT_EQ(answers, c.answers);
        // The fallback list is read, never written into the level.
        EXPECT_EQ(level->blockerSpawnColumn, c.blockerColumns);
        for (int i = 0; i < placed; ++i) At(i % 9, i / 9).RemovePiece();
        Frames(2);
        EXPECT_EQ(Jollyfish::TotalCount, viewsBefore);
    }
}

// With interval 0, minimum 3, maximum 5 and a budget of 1, a refill from an empty board brings in
// exactly three blockers, all in the blocker columns, and leaves the budget at -2 until the board
// settles, which sets it back to 1.
TEST_F(BlockerPieceTest, ARefillForcesTheMinimumInTheBlockerColumns) {
    Load(". . . . . . . . .");
    BlockerPiece& cookie = Kind(PT::SUGAR_COOKIE);
    level->blockerInfos.emplace(4);
    (*level->blockerInfos)[3] = {true, 0, 3, 5, 1, 0};
    level->blockerSpawnColumn = std::vector<int>{1, 7};
    KeepPlaying();
    SLFRelay::FireOnGameReady();
    GM().dropPump->ResetPump();
    GM().State(SLF_GAMESTATE::PLAY);
    // Drop passes only: no run is matched, so no cookie is broken meanwhile.
    for (int i = 0; i < 600 && GM().dropPump->Next() == GM().dropPump.get(); ++i) Frames(1);
    int count = 0;
    for (Board* bd : GM().Boards())
        if (bd->PD() == &cookie) {
            ++count;
            EXPECT_TRUE(bd->X() == 1 || bd->X() == 7) << bd->ToString();
        }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(cookie.generator.spawnableCount, -2);
    SLFRelay::FireOnBoardStable();
    EXPECT_EQ(cookie.generator.spawnableCount, 1);
    EXPECT_EQ(cookie.generator.interval, 0);
}

// A level with settings for some blocker kinds but none for the caramel is reported at the start.
TEST_F(BlockerPieceTest, ACaramelWithoutItsSettingsIsReported) {
    Load(". . . . . . . . .");
    level->blockerInfos = std::vector<Data::ImpressionInfo>{{true, 0, 1, 1, 1, 26}};
    SLFRelay::FireOnGameReady();
    EXPECT_TRUE(Log().ContainsSubstring("ChocolateCaramel_MUST_HAVE_BLOCKER_INFO"));
}

}  // namespace
