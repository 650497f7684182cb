// Cages over cells: the hits they take and the goals they count, their views, the kinds a level
// may name, and how caged cells meet the rest of the board (merges, the line walk, the cage floor).
#include "obstacles/CageLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/NormalPiece.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/pool/LSPool.h"
#include "obstacles/Cage.h"
#include "obstacles/CagePanel.h"
#include "obstacles/LayerFixture.h"
#include "support/TestKinds.h"

namespace {

using MISSION = PlayOverlayHandler::MISSION;

class CageLayerTest : public support::LayerTest {
  protected:
    // Null when the cell has no cage layer, so callers that read the view directly must have
    // placed a cage there first.
    CageLayer* CageAt(int x, int y) {
        return dynamic_cast<CageLayer*>(At(x, y).GetLayer(Board::LAYER::CAGE));
    }
    // The strengths whose images the cell's cage shows.
    std::vector<int> Shown(int x, int y) {
        // Entry i of the view's pieces is the image of strength i + 1, so a cage of strength 2
        // gives {2}. An empty result can mean no cage, no view or no active image.
        std::vector<int> out;
        Cage* view = CageAt(x, y) ? CageAt(x, y)->View() : nullptr;
        if (!view) return out;
        for (size_t i = 0; i < view->pieces.size(); ++i)
            if (view->pieces[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
};

// The mark is the cell before the hits and "after" the cell once they have played out. The chain
// and ice fields are what is left of each goal, -1 where the level does not show it. The added
// score depends on the goal: a cage that breaks without counting toward one, as an ice cage under
// a chain goal does, adds 0.
TEST_F(CageLayerTest, EachHitButASplashTakesOneLayerAndTheLastCountsItsGoalWithTwenty) {
    auto& audio = Engine().System<engine::AudioSystem>();
    enum How { POWER, SPLASH, TRAILER };
    struct Case {
        const char* name;
        const char* mark;
        std::vector<Data::MissionData> goals;
        How how;
        int hits;
        std::string after;
        std::vector<std::string> sounds;
        int chain, ice, added;
    } cases[] = {
        {"a wire cage of strength 2, hit once",
         "W2r",
         {Goal(MISSION::ELIMINATE_CHAIN, 2)},
         POWER,
         1,
         "W1r",
         {"cage_break"},
         2,
         -1,
         0},
        {"a wire cage of strength 2, hit twice",
         "W2r",
         {Goal(MISSION::ELIMINATE_CHAIN, 2)},
         POWER,
         2,
         "r",
         {"cage_break", "cage_break"},
         1,
         -1,
         CageLayer::kBreakScore},
        {"an ice cage of strength 2, hit twice",
         "I2r",
         {Goal(MISSION::ELIMINATE_ICEBRICK, 2)},
         POWER,
         2,
         "r",
         {"ice_break02", "ice_break01"},
         -1,
         1,
         CageLayer::kBreakScore},
        {"an ice cage counts no chain",
         "I1r",
         {Goal(MISSION::ELIMINATE_CHAIN, 2)},
         POWER,
         1,
         "r",
         {"ice_break01"},
         2,
         -1,
         0},
        {"the cage that meets its goal scores too",
         "W1.",
         {Goal(MISSION::ELIMINATE_CHAIN, 1)},
         POWER,
         1,
         ".",
         {"cage_break", "mission_collect"},  // the goal widget's tick
         0,
         -1,
         CageLayer::kBreakScore},
        {"a goal already met counts no more",
         "W1.",
         {Goal(MISSION::ELIMINATE_CHAIN, 0)},
         POWER,
         1,
         ".",
         {"cage_break"},
         0,
         -1,
         0},
        {"without goals a cage still goes", "I1.", {}, POWER, 1, ".", {"ice_break01"}, -1, -1, 0},
        {"splashes never reach a cage",
         "W1.",
         {Goal(MISSION::ELIMINATE_CHAIN, 2)},
         SPLASH,
         2,
         "W1.",
         {},
         2,
         -1,
         0},
        // The trailer's pass breaks the whole cage, counts it once, then takes the piece.
        {"a trailer's pass",
         "W3r",
         {Goal(MISSION::ELIMINATE_CHAIN, 2)},
         TRAILER,
         1,
         ".",
         {"cage_break", "match_default"},
         1,
         -1,
         CageLayer::kBreakScore + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLayers(std::string(c.mark) + " . . . . . . . .");
        Goals(c.goals);
        Board& bd = At(0, 0);
        // The piece's mark without its cage, taken before the first hit so that it can be compared
        // while the cage still stands.
        const std::string kept = Mark(0, 0);
        std::vector<std::string> events;
        auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [&events](const std::string& key) { events.push_back(key); });
        // Cleared after the board is loaded, so the record compared below starts with the first
        // hit.
        audio.ClearRecord();
        const int64_t before = GM().Score();
        for (int i = 0; i < c.hits; ++i) {
            // A hit on a caged cell answers 0 even when the cage breaks, since its score goes
            // straight to the game's total; that is why the total is compared before and after.
            if (c.how == TRAILER)
                bd.DestroyByTrailer(-1);
            else
                EXPECT_EQ(bd.Hit(false, true, 0, c.how == SPLASH, nullptr, false, -1, nullptr), 0);
            Frames(2);
            // Until the cage goes, its piece is untouched.
            if (bd.HasCage()) {
                EXPECT_EQ(Mark(0, 0), kept);
            }
        }
        // Goal items need time to arrive, so the counts, events and final score are read after
        // these frames.
        Frames(60);
        EXPECT_EQ(LayerMark(0, 0), c.after);
        EXPECT_EQ(audio.PlayedClips(), c.sounds);
        EXPECT_EQ(Remain("ELIMINATE_CHAIN"), c.chain);
        EXPECT_EQ(Remain("ELIMINATE_ICEBRICK"), c.ice);
        EXPECT_EQ(GM().Score() - before, c.added);
        // Sums what the goals lost: a goal of 2 with 1 left gives 1, so one event is expected. A
        // goal that starts at 0 gives 0 and must announce nothing.
        int counted = 0;
        for (const Data::MissionData& goal : c.goals)
            counted += goal.missionCount - Remain(PlayOverlayHandler::MissionKey(goal));
        // Each counted item is announced when it lands.
        EXPECT_EQ(events.size(), static_cast<size_t>(counted));
        // Hits hold the cell unstable while they play; a count other than 0 here would mean that a
        // hold was not released, or was released twice.
        EXPECT_EQ(bd.UnstableCount(), 0);
    }
}

TEST_F(CageLayerTest, ACagedPieceInARunLosesItsCageAndStays) {
    // A run of three on the bottom row once (2,0) and (3,0) trade places.
    ASSERT_TRUE(PlayLayers(std::string(support::kSevenRowsWithoutRun) + R"(
        p g g p r b y r y
        r W1r g r b p y o g
    )",
                           {Goal(MISSION::ELIMINATE_CHAIN, 3)}));
    // The bottom row then starts r W1r r g, a run over x = 0 to 2 with the caged red in its
    // middle. The cage takes that piece's share of the match, which lowers the chain goal from 3
    // to 2.
    Move({2, 0}, {3, 0});
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(At(1, 0).HasCage());
    EXPECT_EQ(Remain("ELIMINATE_CHAIN"), 2);
    // The caged red stayed put; the two beside it went and their columns fell on them.
    EXPECT_EQ(Mark(1, 0), "r");
    // These are the pieces that stood one row higher, p above (0, 0) and g above (2, 0).
    EXPECT_EQ(Mark(0, 0), "p");
    EXPECT_EQ(Mark(2, 0), "g");
}

TEST_F(CageLayerTest, TheViewShowsTheImageOfItsStrengthOverThePiece) {
    LoadLayers("W2r I5. W0g . . . . . .");
    // The image of the strength left, none above the images or at 0.
    EXPECT_EQ(Shown(0, 0), (std::vector<int>{2}));
    EXPECT_TRUE(Shown(1, 0).empty());
    EXPECT_TRUE(Shown(2, 0).empty());
    Cage* view = CageAt(0, 0)->View();
    EXPECT_EQ(view->transform().localPosition().z, At(0, 0).LocalPosition().z - 5);
    EXPECT_LT(view->transform().position().z, At(0, 0).Piece()->Position().z);
    EXPECT_EQ(view->PT->PT, Point(0, 0));
    for (auto* sr : view->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        EXPECT_EQ(sr->sortingLayerName, "GameBoard");
        EXPECT_EQ(sr->sortingOrder, Cage::kSortingOrder);
    }
    // Two hits wear the cage from 5 to 3. Strength 5 had no image and 3 has one, so the view must
    // be refreshed on a hit and not only when the cage is made.
    for (int hit = 0; hit < 2; ++hit) At(1, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    EXPECT_EQ(Shown(1, 0), (std::vector<int>{3}));
    // A cage set again gives its old view back.
    At(0, 0).CreateCage(CageLayer::ICE, support::Param(1, 0));
    EXPECT_EQ(CageAt(0, 0)->Index(), CageLayer::ICE);
    EXPECT_EQ(Shown(0, 0), (std::vector<int>{1}));
    Frames(1);  // views given back are free from the next frame
    // The wire view still in use belongs to the cage of strength 0 at (2, 0), which holds a view
    // although it shows no image. The two ice views are those of (0, 0) and (1, 0).
    EXPECT_EQ(LSPool::GetUsingItems("WireCage").size(), 1u);
    EXPECT_EQ(LSPool::GetUsingItems("IceCage").size(), 2u);
    At(0, 0).ResetBoard();
    Frames(1);
    // Resetting (0, 0) gives its ice view back and leaves the one at (1, 0).
    EXPECT_EQ(LSPool::GetUsingItems("IceCage").size(), 1u);
}

TEST_F(CageLayerTest, ACageOfAnUnknownKindIsLeftOutAndReported) {
    // The extra entity goes to index 8 * 9 + 1 = 73, which is cell (1, 0) because the level's rows
    // run from the top and row 8 is the bottom one. It has to be added before SetupBoard reads the
    // level.
    level = support::LayeredLevel("W1r r . . . . . . .");
    (*level->boardDatas)[8 * 9 + 1].entityDatas->push_back({5, 3, false, support::Param(1, 0)});
    GM().CurrentLevel = level;
    GM().SetupBoard(level);
    EXPECT_TRUE(At(0, 0).HasCage());
    EXPECT_FALSE(At(1, 0).HasCage());
    // The unknown kind costs the cell its cage and nothing else: its piece is placed, and the
    // setup goes on after one logged exception.
    EXPECT_TRUE(At(1, 0).IsFilled());
    EXPECT_EQ(Log().Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(Log().ContainsSubstring("Board.CreateCage_:_cage_kind_3_is_unknown"));
    EXPECT_FALSE(Log().ContainsSubstring("not built yet"));
}

// The cage decides the answer, not the piece: an empty caged cell merges, a piece without a cage
// does not, and a further layer beside the cage changes nothing.
TEST_F(CageLayerTest, ACagedCellMergesWithoutTheDestroyEffect) {
    struct Case {
        const char* mark;
        bool merge;
    } cases[] = {{"W1r", true}, {"W1.", true}, {"I2G1r", true}, {"r", false}, {".", false}};
    for (const Case& c : cases) {
        LoadLayers(std::string(c.mark) + " . . . . . . . .");
        EXPECT_EQ(PieceDefinition::IsMergeEffect(&At(0, 0)), c.merge) << c.mark;
    }
}

TEST_F(CageLayerTest, ALineTakesOneLayerOfEachCageOnItsWayAndGoesOn) {
    auto* jelly = pieceManager->AddComponent<support::StandInKind>();
    jelly->pieceType = PieceDefinition::PieceType::JOLLYFISH;
    jelly->isDestroyable = true;
    jelly->viewTemplate = pieceManager->GetComponent<NormalPiece>()->viewTemplate;
    LoadLayers("H:r W1g W2b y I1. W1p g p o");
    // A caged jollyfish is hit like any caged piece; the first uncaged one ends the walk.
    At(5, 0).ResetPiece(jelly, 4);
    At(7, 0).ResetPiece(jelly, 2);
    At(0, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    Frames(90);
    // The cages at 1, 4 and 5 had one layer and are gone, while the one at 2 drops from W2 to W1;
    // the pieces under them stay. The uncaged pieces at 3 and 6 are taken, and so is the jollyfish
    // at 7, where the walk ends, so the o at 8 is untouched.
    EXPECT_EQ(Row(0), ". g W1b . . 26:p . . o");
}

TEST_F(CageLayerTest, ACageFloorHoldsItsPieceAndCountsAChainWhenItGoes) {
    auto* floor = engine::GameObject::Create("cage floor")->AddComponent<CagePanel>();
    floor->hasNoSkin = true;
    LoadLayers("r g . . . . . . .");
    Goals({Goal(MISSION::ELIMINATE_CHAIN, 2)});
    At(0, 0).ResetPanel(floor, 0, {}, 0);
    At(1, 0).ResetPanel(floor, 1, {}, 0);
    // The floors have durability 0 and 1 and still total 2, so cells are counted and not layers.
    EXPECT_EQ(floor->TotalCount(), 2);
    EXPECT_EQ(floor->GetCount(At(1, 0).Panel()), 1);
    EXPECT_FALSE(At(0, 0).IsSwitchable());
    EXPECT_FALSE(At(0, 0).IsStealable());
    // The fourth argument marks a splash, which leaves the floor in place. The plain hit after it
    // removes the floor, as durability 0 is its last layer.
    At(0, 0).Hit(false, true, 0, true, nullptr, false, -1, nullptr);
    EXPECT_EQ(At(0, 0).PND(), floor);
    At(0, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    Frames(60);
    // The floor went, its piece stayed.
    EXPECT_EQ(At(0, 0).PND()->panelType, PanelDefinition::PanelType::BASIC);
    EXPECT_EQ(Mark(0, 0), "r");
    EXPECT_EQ(Remain("ELIMINATE_CHAIN"), 1);
    EXPECT_EQ(floor->TotalCount(), 1);
}

}  // namespace
