// Glass under a cell: its layers and views, which hits crack it, what it scores, and the glass goal.
#include "obstacles/Shaded.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/NormalPiece.h"
#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "modules/pool/LSPool.h"
#include "obstacles/LayerFixture.h"

namespace {

using MISSION = PlayOverlayHandler::MISSION;

class ShadedTest : public support::LayerTest {
  protected:
    // The glass view the cell shows: "Shaded1".."Shaded3", or "" for none.
    std::string GlassView(Board& bd) {
        engine::GameObject* go =
            bd.GetLayer(Board::LAYER::SHADE) ? bd.GetLayer(Board::LAYER::SHADE)->GO() : nullptr;
        for (const char* name : {"Shaded1", "Shaded2", "Shaded3"})
            for (engine::GameObject* used : LSPool::GetUsingItems(name))
                if (used == go) return name;
        return "";
    }
    size_t GlassViewsInUse() {
        size_t n = 0;
        for (const char* name : {"Shaded1", "Shaded2", "Shaded3"}) n += LSPool::GetUsingItems(name).size();
        return n;
    }
    int Hit(Board& bd, bool byMatch, bool splash) {
        return bd.Hit(byMatch, true, 0, splash, nullptr, false, -1, nullptr);
    }
};

TEST_F(ShadedTest, AnEntryGivesItsStrengthPlusOneLayersAndUpToThreeShow) {
    struct Case {
        const char* mark;
        int durability;
        std::string view, viewAfterCrack;
    } cases[] = {
        {"G1.", 0, "Shaded1", ""},
        {"G3.", 2, "Shaded3", "Shaded2"},
        // Every layer counts, but only three can be drawn.
        {"G5.", 4, "", ""},
        {"G4.", 3, "", "Shaded3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        LoadLayers(std::string(c.mark) + " r . . . . . . .");
        Board& bd = At(0, 0);
        EXPECT_EQ(bd.ShadedDurability(), c.durability);
        EXPECT_EQ(GlassView(bd), c.view);
        Hit(bd, false, false);
        EXPECT_EQ(bd.ShadedDurability(), c.durability - 1);
        EXPECT_EQ(GlassView(bd), c.viewAfterCrack);
        Frames(1);  // views given back are free from the next frame
        EXPECT_EQ(GlassViewsInUse(), c.viewAfterCrack.empty() ? 0u : 1u);
    }
    // The glass lies behind the piece and in front of the floor tile.
    LoadLayers("G1r . . . . . . . .");
    Board& bd = At(0, 0);
    const float glass = bd.GetLayer(Board::LAYER::SHADE)->GO()->transform().position().z;
    EXPECT_LT(bd.Piece()->Position().z, glass);
    EXPECT_LT(glass, bd.Panel()->GetPanel(BoardPanel::TYPE::DEFAULT)->transform().position().z);
    // Glass set again over glass takes the new strength and keeps one view.
    bd.CreateShade(support::Param(1, 0));
    EXPECT_EQ(bd.ShadedDurability(), 1);
    Frames(1);
    EXPECT_EQ(GlassViewsInUse(), 1u);
    bd.GetLayer(Board::LAYER::SHADE)->RemoveAll();
    EXPECT_EQ(bd.ShadedDurability(), -1);
    Frames(1);
    EXPECT_EQ(GlassViewsInUse(), 0u);
}

TEST_F(ShadedTest, AHitCracksOneLayerWhenItDestroysThePieceOnItOrNothingElseTakesIt) {
    NormalPiece& normal = *pieceManager->GetComponent<NormalPiece>();
    struct Case {
        const char* name;
        const char* mark;
        bool byMatch, splash;
        std::function<void(Board&)> setUp;
        std::string after;
        int returned, added;
    } cases[] = {
        {"a run's piece takes a layer with it", "G2r", true, false, nullptr, "G1.", 120, 0},
        // A power adds what its piece scores; the glass's 100 only goes to a run.
        {"a power's piece", "G1r", false, false, nullptr, ".", 130, 30},
        {"a splash cracks nothing", "G1r", true, true, nullptr, "G1r", 0, 0},
        {"nor on an empty cell", "G1.", false, true, nullptr, "G1.", 0, 0},
        {"a piece that leaves the glass alone", "G1r", true, false,
         [&normal](Board&) { normal.isDestroyableShaded = false; }, "G1.", 20, 0},
        {"an empty cell", "G2.", false, false, nullptr, "G1.", 100, 0},
        {"a falling piece is passed over", "G1r", false, false,
         [](Board& bd) { bd.Piece()->State(GamePiece::STATE::DROP); }, "r", 100, 0},
        {"a lock takes the hit", "G1Lr", false, false, nullptr, "G1r", 100, 100},
        {"a cage takes the hit", "W1G1r", false, false, nullptr, "G1r", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        normal.isDestroyableShaded = true;
        LoadLayers(std::string(c.mark) + " . . . . . . . .");
        Board& bd = At(0, 0);
        if (c.setUp) c.setUp(bd);
        const int64_t before = GM().Score();
        EXPECT_EQ(Hit(bd, c.byMatch, c.splash), c.returned);
        Frames(30);
        EXPECT_EQ(LayerMark(0, 0), c.after);
        EXPECT_EQ(GM().Score() - before, c.added);
        EXPECT_EQ(bd.UnstableCount(), 0);
    }
    normal.isDestroyableShaded = true;
}

TEST_F(ShadedTest, TheLastLayerCountsTheGlassGoalInPlayOnly) {
    auto& audio = Engine().System<engine::AudioSystem>();
    struct Case {
        const char* name;
        SLF_GAMESTATE state;
        const char* mark;
        int goal;  // 0: the level has no glass goal
        int remain;
        bool sound;
    } cases[] = {
        {"the last layer in play", SLF_GAMESTATE::PLAY, "G1.", 2, 1, true},
        {"a layer that is not the last", SLF_GAMESTATE::PLAY, "G2.", 2, 2, false},
        {"the last layer of a level without the goal", SLF_GAMESTATE::PLAY, "G1.", 0, -1, true},
        {"the last layer in bonus time", SLF_GAMESTATE::BONUS, "G1.", 2, 2, false},
        {"the last layer while paused", SLF_GAMESTATE::PAUSE, "G1.", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLayers(std::string(c.mark) + " . . . . . . . .");
        if (c.goal)
            Goals({Goal(MISSION::ELIMINATE_GLASS, c.goal)});
        else
            Goals({Goal(MISSION::ELIMINATE_CHAIN, 1)});
        GM().State(c.state);
        std::vector<std::string> events;
        int shades = 0;
        auto a = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [&events](const std::string& key) { events.push_back(key); });
        auto b = SLFRelay::OnChangeRemainShade.Subscribe([&shades] { ++shades; });
        audio.ClearRecord();
        const size_t cracks = LSPool::GetUsingItems("CrashShadeEffect").size();

        EXPECT_EQ(Hit(At(0, 0), false, false), Shaded::kLayerScore);
        EXPECT_EQ(Remain("ELIMINATE_GLASS"), c.remain);
        Frames(60);  // the goal item lands
        const bool counted = c.goal && c.remain < c.goal;
        EXPECT_EQ(events, counted ? std::vector<std::string>{"ELIMINATE_GLASS"} : std::vector<std::string>{});
        EXPECT_EQ(shades, 1);
        // One crack where the glass was, and one more at the goal widget when the item arrives.
        EXPECT_EQ(LSPool::GetUsingItems("CrashShadeEffect").size() - cracks, counted ? 2u : 1u);
        EXPECT_EQ(audio.PlayedClips(),
                  c.sound ? std::vector<std::string>{"shade_break"} : std::vector<std::string>{});
        GM().State(SLF_GAMESTATE::PENDING);
        Frames(180);  // the cracks go back to the pool
    }
}

TEST_F(ShadedTest, ARunOnGlassScoresEachLayerAndItsSplashesCrackNone) {
    // A run of three on the bottom row once (2,0) and (3,0) trade places.
    ASSERT_TRUE(PlayLayers(std::string(support::kSevenRowsWithoutRun) + R"(
        G1p g g p r b y r y
        G1r G1r G2g G1r b p y o g
    )",
                           {Goal(MISSION::ELIMINATE_GLASS, 5)}));
    std::vector<int64_t> scores;
    auto token = SLFRelay::OnChangeScore.Subscribe([&scores](int64_t s) { scores.push_back(s); });
    Move({2, 0}, {3, 0});
    // The run is scored, its glass cracked and its splashes dealt in the frame it is found.
    for (int i = 0; i < 60 && scores.empty(); ++i) Frames(1);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores[0], 3 * 20 + 3 * Shaded::kLayerScore);
    // Two last layers and one of two went; the glass beside the run and above it stayed.
    EXPECT_EQ(Remain("ELIMINATE_GLASS"), 3);
    EXPECT_EQ(At(0, 0).ShadedDurability(), -1);
    EXPECT_EQ(At(1, 0).ShadedDurability(), -1);
    EXPECT_EQ(At(2, 0).ShadedDurability(), 0);
    EXPECT_EQ(At(3, 0).ShadedDurability(), 0);
    EXPECT_EQ(At(0, 1).ShadedDurability(), 0);
    EXPECT_TRUE(RunUntilIdle());
}

}  // namespace
