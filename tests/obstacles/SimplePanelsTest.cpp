// The one-cell obstacle panels on a board: which hits wear them, what they count and score, the
// lamps that break together, the web's tear and the drop through a web.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/PanelDefinition.h"
#include "engine/render/Animator.h"
#include "obstacles/SpiderWeb.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"

namespace {

using PT = PanelDefinition::PanelType;
using MISSION = PlayOverlayHandler::MISSION;

class SimplePanelsTest : public support::BoardTest {
  public:
    // The cell's floor becomes the kind's panel with that strength and colour.
    void Place(Point p, PT type, int strength, int color = 0) {
        PanelDefinition* pnd = GM().GetPanelDefinition(type);
        ASSERT_NE(pnd, nullptr);
        At(p.x, p.y).ResetPanel(pnd, strength - 1, {}, color);
    }
    PT Kind(Point p) { return At(p.x, p.y).PND()->panelType; }
    // A hit on the cell from a power: no run, no splash.
    void PowerHit(Point p) { At(p.x, p.y).Hit(false, true, 0, false, nullptr, false, -1, nullptr); }
    std::optional<int> Remain(const std::string& key) {
        for (const auto& goal : GM().playOverlayHandler.get_if()->Goals())
            if (goal.key == key) return goal.remain;
        return std::nullopt;
    }
    void ShowGoal(MISSION mission, int count) {
        level->missionDatas->push_back({static_cast<int>(mission), 0, count});
        GM().playOverlayHandler.get_if()->UpdateMission(*level);
    }
    // No column spawns, so no refill cascade reaches the cells a test watches.
    void NoRefill() { level->defaultSpawnColumn = std::vector<int>{}; }
    bool AllStable() {
        for (Board* bd : GM().Boards())
            if (!bd->IsStable()) return false;
        return true;
    }
};

// A run's splash reaches a web, a lamp and an icing of the run's colour; a line piece's walk wears
// every kind but the scroll, whatever the icing's colour.
TEST_F(SimplePanelsTest, SplashesAndLinePowersWearTheKindsTheyReach) {
    struct Case {
        const char* name;
        PT type;
        int color;
        PT afterRun, afterLine;
    } cases[] = {
        {"web", PT::SPIDER_WEB, 0, PT::BASIC, PT::BASIC},
        {"icing of the run's colour", PT::COLOR_ICING, 0, PT::BASIC, PT::BASIC},
        {"icing of another colour", PT::COLOR_ICING, 3, PT::COLOR_ICING, PT::BASIC},
        {"metal brick", PT::METAL_BRICK, 0, PT::METAL_BRICK, PT::BASIC},
        {"the only lamp", PT::LAMP, 0, PT::BASIC, PT::BASIC},
        {"magic scroll", PT::MAGIC_SCROLL, 0, PT::MAGIC_SCROLL, PT::MAGIC_SCROLL},
    };
    const Point at{3, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The swap of (2,0) and (2,1) makes a red run next to the obstacle.
        Load(R"(
            . . r . . . . . .
            r r b . . . . . .
        )");
        KeepPlaying();
        NoRefill();
        Place(at, c.type, 1, c.color);
        Play();
        Move({2, 0}, {2, 1});
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Kind(at), c.afterRun) << "run";

        Load("H:g . . . . . . . .");
        KeepPlaying();
        NoRefill();
        Place(at, c.type, 1, c.color);
        At(0, 0).Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        Frames(120);
        EXPECT_EQ(Kind(at), c.afterLine) << "line";
        EXPECT_TRUE(AllStable());
    }
}

// Each layer earns the kind's 100 whether or not the level shows its goal; only the last layer
// counts the goal, and only an open one.
TEST_F(SimplePanelsTest, TheLastLayerCountsItsGoalOnlyWhereTheLevelShowsIt) {
    struct Case {
        const char* name;
        PT type;
        MISSION mission;
        const char* key;
        bool counts;
    } cases[] = {
        {"icing", PT::COLOR_ICING, MISSION::ELIMINATE_COLORICING, "ELIMINATE_COLORICING", true},
        {"metal brick", PT::METAL_BRICK, MISSION::ELIMINATE_METALBRICK, "ELIMINATE_METALBRICK", true},
        {"web feeds no goal", PT::SPIDER_WEB, MISSION::ELIMINATE_CURTAIN, "ELIMINATE_CURTAIN", false},
    };
    const Point at{4, 4};
    for (const Case& c : cases)
        for (bool shown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shown ? ", shown" : ", not shown"));
            Load(". . . . . . . . .");
            KeepPlaying();
            if (shown) ShowGoal(c.mission, 5);
            Place(at, c.type, 2);
            const int64_t before = GM().Score();
            PowerHit(at);
            Frames(30);
            EXPECT_EQ(Kind(at), c.type);
            EXPECT_EQ(GM().Score() - before, 100);
            if (shown) {
                EXPECT_EQ(Remain(c.key), 5);
            }
            PowerHit(at);
            Frames(30);
            EXPECT_EQ(Kind(at), PT::BASIC);
            EXPECT_EQ(GM().Score() - before, 200);
            if (shown) {
                EXPECT_EQ(Remain(c.key), c.counts ? 4 : 5);
            } else {
                EXPECT_FALSE(Remain(c.key).has_value());
            }
            EXPECT_EQ(Remain("ELIMINATE_GLASS"), 1);
            EXPECT_TRUE(AllStable());
        }
}

// Lamps of strength 2 start lit. A hit lights a dark lamp; the hit that lights the last one breaks
// every lamp into floor together, and hitting a lit lamp while others are dark changes nothing.
TEST_F(SimplePanelsTest, TheLastLampLitBreaksEveryLampTogether) {
    struct Case {
        const char* name;
        std::vector<int> strengths;
        std::vector<int> hits;  // lamp indexes, in order
        bool broken;
    } cases[] = {
        {"two of three lit by hits", {1, 1, 1}, {0, 1}, false},
        {"all three lit by hits", {1, 1, 1}, {0, 2, 1}, true},
        {"the one dark lamp lit", {2, 1, 2}, {1}, true},
        {"a lit lamp hit twice while one is dark", {2, 1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        KeepPlaying();
        const int64_t before = GM().Score();
        for (size_t i = 0; i < c.strengths.size(); ++i)
            Place({static_cast<int>(i) * 3, 0}, PT::LAMP, c.strengths[i]);
        std::vector<bool> lit;
        for (size_t i = 0; i < c.strengths.size(); ++i) lit.push_back(c.strengths[i] == 2);
        for (int i : c.hits) {
            PowerHit({i * 3, 0});
            lit[static_cast<size_t>(i)] = true;
            Frames(3);
        }
        Frames(90);
        for (size_t i = 0; i < c.strengths.size(); ++i) {
            Board& bd = At(static_cast<int>(i) * 3, 0);
            if (c.broken) {
                EXPECT_EQ(bd.PND()->panelType, PT::BASIC) << i;
                continue;
            }
            ASSERT_EQ(bd.PND()->panelType, PT::LAMP) << i;
            EXPECT_EQ(bd.Panel()->LampOn(), lit[i]) << i;
            auto* animator = bd.Panel()->GO()->GetComponentInChildren<engine::Animator>(true);
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->IsInState(lit[i] ? "on" : "off")) << i;
        }
        EXPECT_EQ(GM().Score() - before, 0);
        EXPECT_TRUE(AllStable());
    }
}

// A web of strength 3 shows the child of its durability and tears "2nd", "3rd", then "4th" unless
// the level counts curtains; a web of strength 4 first tears with no animation.
TEST_F(SimplePanelsTest, AWebTearsLayerByLayer) {
    struct Case {
        const char* name;
        int strength;
        bool curtainGoal;
        std::vector<std::string> tears;  // per hit, "" for none
    } cases[] = {
        {"strength 3", 3, false, {"2nd", "3rd", "4th"}},
        {"strength 3 where curtains count", 3, true, {"2nd", "3rd", ""}},
        {"strength 4", 4, false, {"", "2nd", "3rd", "4th"}},
    };
    const Point at{4, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(". . . . . . . . .");
        KeepPlaying();
        if (c.curtainGoal) ShowGoal(MISSION::ELIMINATE_CURTAIN, 3);
        Place(at, PT::SPIDER_WEB, c.strength);
        for (size_t hit = 0; hit < c.tears.size(); ++hit) {
            SCOPED_TRACE(hit);
            auto* web = dynamic_cast<SpiderWeb*>(At(at.x, at.y).Panel()->GetPanel());
            ASSERT_NE(web, nullptr);
            const int shown = c.strength - 1 - static_cast<int>(hit);
            for (size_t i = 0; i < web->sprites.size(); ++i)
                EXPECT_EQ(web->sprites[i]->gameObject().activeSelf(), static_cast<int>(i) == shown) << i;
            PowerHit(at);
            Frames(1);
            std::string torn;
            for (int i = 0; i < GM().transform().childCount(); ++i) {
                engine::GameObject& child = GM().transform().GetChild(i)->gameObject();
                if (child.name() != SpiderWeb::kTearEffect || !child.activeSelf()) continue;
                auto* animator = child.GetComponentInChildren<engine::Animator>(true);
                for (const char* state : {"2nd", "3rd", "4th"})
                    if (animator && animator->IsInState(state)) torn = state;
            }
            EXPECT_EQ(torn, c.tears[hit]);
            Frames(40);  // the tear has gone back to the pool
        }
        EXPECT_EQ(Kind(at), PT::BASIC);
    }
}

// The drop step looks past a web for the cell that feeds the one below; a scroll stops the walk.
TEST_F(SimplePanelsTest, PiecesFallThroughAWebButNotAScroll) {
    struct Case {
        const char* name;
        PT type;
        int feederY;
        bool filledBelow;
    } cases[] = {{"web", PT::SPIDER_WEB, 2, true}, {"scroll", PT::MAGIC_SCROLL, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"(
            r . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
        )");
        KeepPlaying();
        NoRefill();
        Place({0, 1}, c.type, 2);
        EXPECT_EQ(At(0, 0).GetTopBoard(), &At(0, c.feederY));
        Play();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(Mark(0, 0), c.filledBelow ? "r" : ".");
        EXPECT_EQ(Kind({0, 1}), c.type);
    }
}

}  // namespace
