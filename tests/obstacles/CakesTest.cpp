// The cakes: the lava cake's wear and eruption, the burst cake's plates and burst, the pancake
// fountain's powered hit per re-arming, and what each scores and counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PanelDefinition.h"
#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "obstacles/BurstCakePanel.h"
#include "obstacles/LavaCakePlatePanel.h"
#include "obstacles/PancakeFountainPlatePanel.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"

namespace {

using PT = PanelDefinition::PanelType;

class CakesTest : public support::BoardTest {
  public:
    PanelDefinition* Def(PT type) { return GM().GetPanelDefinition(type); }

    // A panel of the type on an emptied cell, built from its level text.
    void Place(int x, int y, PT type, int strength, int color, const std::string& info) {
        Board& bd = At(x, y);
        bd.RemovePiece();
        PanelDefinition* pnd = Def(type);
        ASSERT_NE(pnd, nullptr);
        bd.ResetPanel(pnd, strength - 1, pnd->ConvertToPanelInfo(info), color);
    }
    // A hit with no power asked of the match step; answers its score, counts its completion.
    int Hit(int x, int y) {
        return At(x, y).Hit(false, true, 0, false, nullptr, false, -1, [this] { ++completed; });
    }
    int Count(const std::string& mark) {
        int n = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) n += Mark(x, y) == mark;
        return n;
    }
    bool AllStable() {
        for (Board* bd : GM().Boards())
            if (!bd->IsStable()) return false;
        return true;
    }
    void Goals(std::vector<Data::MissionData> goals) {
        level->missionDatas = std::move(goals);
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
    }
    int Remain(const std::string& key) {
        for (const auto& goal : GM().playOverlayHandler.get_if()->Goals())
            if (goal.key == key) return goal.remain;
        return -1;
    }

    int completed = 0;
};

// ---- lava cake ----

LavaCake* Cake(Board& bd) {
    return dynamic_cast<LavaCake*>(bd.Panel()->GetPanel(BoardPanel::TYPE::LAVACAKE));
}

TEST_F(CakesTest, LavaCakeWearsOncePerArming) {
    struct Case {
        const char* steps;  // h: a hit on the cake, a: the match step re-arms every cake
        int durability;
        int completedAtOnce;
    };
    const Case cases[] = {
        {"hhh", 2, 3},     // one pass of the match step: one wear, every hit ends at once
        {"hahh", 1, 3},    // the next pass wears it again
        {"aahaa", 2, 1},   // re-arming alone wears nothing
        {"hahah", 0, 2},   // the third wear starts the eruption, which holds its hit
        {"hahahh", 0, 3},  // a hit during the eruption is absorbed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        completed = 0;
        Load(". . . . . . . . .");
        Place(4, 4, PT::LAVACAKE_PLATE, 1, 0, "{\"Index\":0}");
        for (const char* s = c.steps; *s; ++s)
            if (*s == 'h')
                EXPECT_EQ(Hit(4, 4), 0);
            else
                GM().SetAvailableDestroyForLavaCake();
        ASSERT_NE(Cake(At(4, 4)), nullptr);
        EXPECT_EQ(Cake(At(4, 4))->Durability(), c.durability);
        EXPECT_EQ(completed, c.completedAtOnce);
        Frames(130);
        EXPECT_TRUE(AllStable());
        EXPECT_EQ(Cake(At(4, 4))->Durability(), c.durability == 0 ? 3 : c.durability);
    }
}

TEST_F(CakesTest, LavaCakeErupts) {
    struct Case {
        const char* name;
        const char* picture;
        int piece;  // the level's spreader piece type
        int color;  // its colour; 6 draws one from the colour bag
        int minConverted, maxConverted;
    };
    // The cake stands at (4, 4), the middle of the board.
    const Case cases[] = {
        {"nothing to convert", R"(
r . . . . . . . r
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
r . . . . . . . r)",
         1, 5, 0, 0},
        {"one candidate, the spreader colour and specials are not", R"(
. . . . . . . . .
. . . . . . . . .
. . . o . H:r . . .
. . . . . . . . .
. . . B:g . r . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .)",
         1, 5, 1, 1},
        {"two candidates at the edge of the square", R"(
. . . . . . . . .
. g . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . b .
. . . . . . . . .)",
         1, 5, 2, 2},
        {"many candidates give three or four", R"(
. . . . . . . . .
. . . . . . . . .
. . r r r r r . .
. . r . . . r . .
. . r . . . r . .
. . r . . . r . .
. . r r r r r . .
. . . . . . . . .
. . . . . . . . .)",
         1, 5, 3, 4},
        {"a spreader type that is not registered converts nothing", R"(
. . . . . . . . .
. . . . . . . . .
. . r r r r r . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .)",
         60, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed : {1u, 2u, 3u}) {
            engine::UniformRandom::Seed(seed);
            completed = 0;
            Load(c.picture);
            level->blockSpreaderGeneratePiece = c.piece;
            level->blockSpreaderGenerateColor = c.color;
            Place(4, 4, PT::LAVACAKE_PLATE, 1, 0, "");
            for (int i = 0; i < 3; ++i) {
                GM().SetAvailableDestroyForLavaCake();
                Hit(4, 4);
            }
            EXPECT_EQ(completed, 2);
            Frames(108);  // 1.8 s: the eruption still holds its hit
            EXPECT_EQ(completed, 2);
            EXPECT_FALSE(At(4, 4).IsStable());
            Frames(6);
            EXPECT_EQ(completed, 3);
            EXPECT_TRUE(AllStable());
            const int converted = Count("1:o");
            EXPECT_GE(converted, c.minConverted);
            EXPECT_LE(converted, c.maxConverted);
            EXPECT_EQ(Cake(At(4, 4))->Durability(), 3);
        }
    }
    EXPECT_TRUE(Log().ContainsSubstring("is_not_registered"));
}

TEST_F(CakesTest, LavaCakeColourFromTheBagIsOnePerEruption) {
    Load(R"(
. . . . . . . . .
. . . . . . . . .
. . r r r r r . .
. . r . . . r . .
. . r . . . r . .
. . r . . . r . .
. . r r r r r . .
. . . . . . . . .
. . . . . . . . .)");
    level->blockSpreaderGeneratePiece = 1;
    level->blockSpreaderGenerateColor = 6;
    Place(4, 4, PT::LAVACAKE_PLATE, 1, 0, "");
    for (int i = 0; i < 3; ++i) {
        GM().SetAvailableDestroyForLavaCake();
        Hit(4, 4);
    }
    Frames(120);
    int converted = 0, color = -1;
    for (Board* bd : GM().Boards()) {
        if (!bd->IsFilled() || bd->PD()->pieceType != PieceDefinition::PieceType::HORIZONTAL) continue;
        ++converted;
        if (color < 0) color = bd->ColorIndex();
        EXPECT_EQ(bd->ColorIndex(), color);
    }
    EXPECT_GE(converted, 3);
    EXPECT_LE(converted, 4);
}

TEST_F(CakesTest, LavaCakeEruptionStopsWithItsLevel) {
    Load(". . r r r . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .\n. . . . . . . . .");
    level->blockSpreaderGeneratePiece = 1;
    level->blockSpreaderGenerateColor = 5;
    Place(4, 4, PT::LAVACAKE_PLATE, 1, 0, "");
    for (int i = 0; i < 3; ++i) {
        GM().SetAvailableDestroyForLavaCake();
        Hit(4, 4);
    }
    Frames(10);
    GameManager::NextLevelGeneration();
    Frames(130);
    EXPECT_EQ(Count("1:o"), 0);
    EXPECT_EQ(completed, 2);
}

TEST_F(CakesTest, LavaCakeWornOnceByOneMatchPass) {
    // A run of three beside the cake, on a board closed above so nothing refills.
    Load(R"(
# # # # # # # # #
# # # # # # # # #
# # # # # # # # #
# # # # # # # # #
# # # # # # # # #
# # # # # # # # #
# # # # # # # # #
# # # # # # # # #
r r r . g b # # #)");
    Place(3, 0, PT::LAVACAKE_PLATE, 1, 0, "");
    KeepPlaying();
    Play();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Cake(At(3, 0))->Durability(), 2);
}

// ---- burst cake ----

// The plates of a cake on (3, 3)..(4, 4), in the order of its indices: LB, RB, LU, RU.
constexpr int kPlateX[] = {3, 4, 3, 4};
constexpr int kPlateY[] = {3, 3, 4, 4};
constexpr const char* kCorners[] = {"LB", "RB", "LU", "RU"};

TEST_F(CakesTest, BurstCakeBurstsOnTheLastPlate) {
    struct Case {
        const char* name;
        int strength[4];
        std::vector<int> hits;  // plates hit, in order
        const char* answers;    // each hit's score
        int durability[4];      // after the hits; -1 for a burst cake's basic floor
    };
    const Case cases[] = {
        {"strength 1 bursts on the first hit", {1, 1, 1, 1}, {0}, "2", {-1, -1, -1, -1}},
        {"the last plate bursts it, whichever it is", {2, 1, 1, 1}, {1, 0}, "0,2", {-1, -1, -1, -1}},
        {"one hit per plate", {2, 2, 2, 2}, {0, 1, 2, 3}, "0,0,0,2", {-1, -1, -1, -1}},
        {"a plate at 0 stays at 0 while another is above", {3, 1, 1, 1}, {1, 1, 2}, "0,0,0", {2, 0, 0, 0}},
        {"three worn plates wait for the fourth", {2, 2, 2, 2}, {0, 1, 2}, "0,0,0", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"(
r b . . . . . . .
. . . r . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
. . . . . . . . .
b . . . . . . . .
b b r V:b . . . . .)");
        Goals({{static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_BURSTCAKE), 3, 2},
               {static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_BURSTCAKE), 0, 2}});
        for (int i = 0; i < 4; ++i)
            Place(kPlateX[i], kPlateY[i], PT::BURST_CAKE, c.strength[i], 3,
                  std::string("{\"t\":\"") + kCorners[i] + "\",\"gi\":[30,31,39,40]}");
        std::string answers;
        for (int plate : c.hits)
            answers += (answers.empty() ? "" : ",") + std::to_string(Hit(kPlateX[plate], kPlateY[plate]));
        EXPECT_EQ(answers, c.answers);
        Frames(90);
        EXPECT_TRUE(AllStable());
        const bool burst = c.durability[0] < 0;
        for (int i = 0; i < 4; ++i) {
            Board& bd = At(kPlateX[i], kPlateY[i]);
            EXPECT_EQ(bd.PND()->panelType, burst ? PT::BASIC : PT::BURST_CAKE) << i;
            if (!burst) {
                EXPECT_EQ(bd.Panel()->Durability(), c.durability[i]) << i;
            }
        }
        // The burst hits the cake's colour only, the line piece of that colour with its power.
        EXPECT_EQ(Count("b"), burst ? 0 : 4);
        EXPECT_EQ(Count("2:b"), burst ? 0 : 1);
        EXPECT_EQ(Count("r"), burst ? 2 : 3);  // the line piece's column took one red
        EXPECT_EQ(Remain("ELIMINATE_BURSTCAKE_3"), burst ? 1 : 2);
        EXPECT_EQ(Remain("ELIMINATE_BURSTCAKE_0"), 2);
    }
}

TEST_F(CakesTest, BurstCakeRecords) {
    struct Case {
        const char* text;
        BurstCakePanel::BURST_CAKE_TYPE type;
        size_t indices;
    };
    const Case cases[] = {
        {R"({"t":"RU","gi":[30,31,39,40]})", BurstCakePanel::BURST_CAKE_TYPE::RU, 4},
        {R"({"t":"XX","gi":[30,31,39,40]})", BurstCakePanel::BURST_CAKE_TYPE::NONE, 4},
        {R"({"Type":"LB","groupIndexs":[30,31,39,40]})", BurstCakePanel::BURST_CAKE_TYPE::NONE, 0},
        {R"({"t":"LB","gi":[30,31]})", BurstCakePanel::BURST_CAKE_TYPE::LB, 0},
        {"", BurstCakePanel::BURST_CAKE_TYPE::NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Load(". . . . . . . . .");
        Place(3, 3, PT::BURST_CAKE, 1, 3, c.text);
        auto* plate = dynamic_cast<BurstCakePlate*>(At(3, 3).Panel()->GetPanel());
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->type, c.type);
        EXPECT_EQ(plate->groupIndexs.size(), c.indices);
        EXPECT_EQ(plate->colorIndex, 3);
    }
}

TEST_F(CakesTest, BurstCakePlateWithoutItsCakeNeverBursts) {
    // Cell 0 is basic floor at durability 0: a plate that read it as its cake would burst.
    Load("b . . . . . . . .");
    Place(3, 3, PT::BURST_CAKE, 1, 3, "");
    EXPECT_EQ(Hit(3, 3), 0);
    Frames(30);
    EXPECT_EQ(At(3, 3).PND()->panelType, PT::BURST_CAKE);
    EXPECT_EQ(Mark(0, 0), "b");
    EXPECT_TRUE(AllStable());
}

// ---- pancake fountain ----

// The fountain on (3, 3)..(4, 4); its cells by their place: 0 the root, 1 right, 2 above, 3 both.
constexpr int kFountainX[] = {3, 4, 3, 4};
constexpr int kFountainY[] = {3, 3, 4, 4};

TEST_F(CakesTest, FountainTakesOnePoweredHitPerArming) {
    struct Case {
        const char* steps;  // 0-3: a hit on that cell; a: the drop step re-arms; m: a player move;
                            // f: 0.75 s pass
        int destroyScore;
        int powered;
    };
    const Case cases[] = {
        {"a123f", 500, 1},      // every cell acts on the root; one powered hit, two absorbed
        {"a12f3f", 500, 1},     // absorbed until the next re-arming
        {"a0f0f", 500, 1},      // the root rebuilt by its own hit is not re-armed by that
        {"a1fa2fm3f", 500, 3},  // each re-arming gives one powered hit
        {"a1aa2f", 500, 2},     // re-arming twice before a hit is one allowance
        {"a1f", 0, 1},          // no destroy score: the hit still plays and ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        completed = 0;
        Load(". . . . . . . . .");
        Def(PT::PANCAKE_FOUNTAIN_PLATE)->destroyScore = c.destroyScore;
        for (int i = 0; i < 4; ++i)
            Place(kFountainX[i], kFountainY[i], PT::PANCAKE_FOUNTAIN_PLATE, 9, 0,
                  "{\"i\":" + std::to_string(i) + "}");
        const int64_t before = GM().Score();
        int hits = 0;
        for (const char* s = c.steps; *s; ++s) {
            if (*s >= '0' && *s <= '3') {
                const int i = *s - '0';
                EXPECT_EQ(Hit(kFountainX[i], kFountainY[i]), 0);
                ++hits;
            } else if (*s == 'a') {
                GM().SetAvailableDestroyForPancakeFountain();
            } else if (*s == 'm') {
                SLFRelay::FireOnPlayerMove();
            } else {
                Frames(45);
            }
        }
        EXPECT_EQ(GM().Score() - before, static_cast<int64_t>(c.powered) * c.destroyScore);
        EXPECT_EQ(completed, hits);
        EXPECT_TRUE(AllStable());
    }
}

TEST_F(CakesTest, FountainHoldsOnlyItsPoweredHit) {
    Load(". . . . . . . . .");
    for (int i = 0; i < 4; ++i)
        Place(kFountainX[i], kFountainY[i], PT::PANCAKE_FOUNTAIN_PLATE, 9, 0,
              "{\"i\":" + std::to_string(i) + "}");
    SLFRelay::FireOnGameReady();
    Hit(4, 3);
    Hit(3, 4);
    EXPECT_FALSE(At(4, 3).IsStable());
    EXPECT_TRUE(At(3, 4).IsStable());
    EXPECT_EQ(completed, 1);
    Frames(40);  // 0.67 s
    EXPECT_FALSE(At(4, 3).IsStable());
    Frames(4);
    EXPECT_TRUE(At(4, 3).IsStable());
    EXPECT_EQ(completed, 2);
}

TEST_F(CakesTest, FountainHitWithoutItsRootEnds) {
    struct Case {
        const char* name;
        bool rootBecomesBasic;
        const char* assert;
    };
    const Case cases[] = {
        {"a cell whose root would be off the board", false, "L_board_is_null."},
        {"a root worn down to basic floor", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completed = 0;
        Load(". . . . . . . . .");
        const int x = c.rootBecomesBasic ? 1 : 0;  // the right-hand cell, its root at x - 1
        Place(x, 0, PT::PANCAKE_FOUNTAIN_PLATE, 9, 0, "{\"i\":1}");
        if (c.rootBecomesBasic) Place(0, 0, PT::BASIC, 1, 0, "");
        GM().SetAvailableDestroyForPancakeFountain();
        Hit(x, 0);
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(AllStable());
        if (c.assert) {
            EXPECT_TRUE(Log().ContainsSubstring(c.assert));
        }
    }
}

TEST_F(CakesTest, FountainPoweredHitStopsWithItsLevel) {
    Load(". . . . . . . . .");
    for (int i = 0; i < 4; ++i)
        Place(kFountainX[i], kFountainY[i], PT::PANCAKE_FOUNTAIN_PLATE, 9, 0,
              "{\"i\":" + std::to_string(i) + "}");
    GM().SetAvailableDestroyForPancakeFountain();
    Hit(3, 3);
    Frames(5);
    GameManager::NextLevelGeneration();
    Frames(60);
    EXPECT_EQ(completed, 0);
}

// ---- goals and scores ----

TEST_F(CakesTest, WhatEachCakeScoresAndCounts) {
    struct Case {
        const char* name;
        PT type;
        int strength;
        const char* info;
        bool arm;
        int answer;     // the hit's own score, which the match step adds to its run
        int64_t added;  // the score the cake adds itself
        int goalLeft;   // of ELIMINATE_BURSTCAKE_3, which starts at 2
    };
    const Case cases[] = {
        {"lava cake, a wear", PT::LAVACAKE_PLATE, 1, "", true, 0, 0, 2},
        {"burst cake, a plate worn", PT::BURST_CAKE, 2, R"({"t":"LB","gi":[30,31,39,40]})", false, 0, 0, 2},
        {"burst cake, the burst", PT::BURST_CAKE, 1, R"({"t":"LB","gi":[30,31,39,40]})", false, 2, 0, 1},
        {"fountain, powered", PT::PANCAKE_FOUNTAIN_PLATE, 9, R"({"i":0})", true, 0, 500, 2},
        {"fountain, absorbed", PT::PANCAKE_FOUNTAIN_PLATE, 9, R"({"i":0})", false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        Goals({{static_cast<int>(PlayOverlayHandler::MISSION::ELIMINATE_BURSTCAKE), 3, 2}});
        // A cake of four identical cells; only the burst cake reads its neighbours.
        for (int i = 0; i < 4; ++i) Place(kPlateX[i], kPlateY[i], c.type, c.strength, 3, c.info);
        if (c.arm) {
            GM().SetAvailableDestroyForLavaCake();
            GM().SetAvailableDestroyForPancakeFountain();
        }
        const int64_t before = GM().Score();
        EXPECT_EQ(Hit(3, 3), c.answer);
        Frames(60);
        EXPECT_EQ(GM().Score() - before, c.added);
        EXPECT_EQ(Remain("ELIMINATE_BURSTCAKE_3"), c.goalLeft);
        EXPECT_TRUE(AllStable());
    }
}

}  // namespace
