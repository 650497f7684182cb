// Snow: the layers its view shows, one layer off per hit, and the goal its last layer counts.
#include "obstacles/SnowPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/Snow.h"
#include "screens/PlayOverlayHandler.h"
#include "support/TestKinds.h"

namespace {

using MISSION = PlayOverlayHandler::MISSION;
using PN = PanelDefinition::PanelType;

class SnowPanelTest : public support::ObstacleTest {
  protected:
    // The index of the one active child of the snow view, -1 for none or several.
    int ShownChild(Board& bd) {
        auto* view = dynamic_cast<Snow*>(bd.Panel()->GetPanel());
        if (!view) return -2;
        int shown = -1;
        engine::Transform& t = view->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (t.GetChild(i)->gameObject().activeSelf()) shown = shown == -1 ? i : -1;
        return shown;
    }
};

// Snow and snowmen are solid floors that hold no piece and are worn away by hits, splash hits too.
TEST_F(SnowPanelTest, SnowAndSnowmenAnswerAsSolidFloorsWornByHits) {
    Load(support::kFullWithoutRun);
    using Row = std::array<bool, 9>;
    for (PN type : {PN::SNOW, PN::SNOWMAN}) {
        PanelDefinition* pnd = GM().GetPanelDefinition(type);
        ASSERT_NE(pnd, nullptr);
        const Row got = {
            pnd->IsSolid(nullptr),       pnd->IsFallable(nullptr),      pnd->IsFillable(nullptr),
            pnd->IsMatchable(nullptr),   pnd->IsStealable(nullptr),     pnd->IsSwitchable(nullptr),
            pnd->IsDestroyable(nullptr), pnd->IsSplashHitable(nullptr), pnd->IsDestroyablePiece(nullptr)};
        EXPECT_EQ(got, (Row{1, 0, 0, 0, 0, 0, 1, 1, 0})) << static_cast<int>(type);
        EXPECT_FALSE(pnd->IsGroupDestroyable(nullptr));
    }
}

// Snow of strength n shows child n - 1, then one child less per hit; the hit on the last layer
// leaves a basic floor and, where the level shows the snow goal, counts it with 20 points more.
TEST_F(SnowPanelTest, EachHitTakesALayerAndTheLastCountsTheGoal) {
    struct Case {
        int strength;
        bool splash;
        bool shown;
    } cases[] = {{1, false, true}, {1, true, false}, {3, true, true}, {5, false, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "strength " << c.strength << " splash " << c.splash << " shown " << c.shown);
        LoadObstacles(support::WithMark(support::kFullWithoutRun, {4, 4}, "F" + std::to_string(c.strength)));
        KeepPlaying();
        if (c.shown) Goals({Goal(MISSION::ELIMINATE_MAGICBOOK, 5), Goal(MISSION::ELIMINATE_GLASS, 1)});
        Board& bd = At(4, 4);
        ASSERT_EQ(bd.PND()->panelType, PN::SNOW);
        EXPECT_FALSE(bd.IsFilled());
        EXPECT_EQ(ShownChild(bd), c.strength - 1);
        int arrivals = 0;
        auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [&](const std::string& key) { arrivals += key == Snow::kGoalKey; });
        const int layerScore = GM().GetPanelDefinition(PN::SNOW)->destroyScore;
        for (int hit = 1; hit <= c.strength; ++hit) {
            SCOPED_TRACE(hit);
            const int64_t before = GM().Score();
            bd.Hit(false, true, 0, c.splash, nullptr, false, 2, nullptr);
            Frames(5);
            const bool last = hit == c.strength;
            ASSERT_EQ(bd.PND()->panelType, last ? PN::BASIC : PN::SNOW);
            if (!last) {
                EXPECT_EQ(ShownChild(bd), c.strength - 1 - hit);
            }
            EXPECT_EQ(GM().Score() - before, layerScore + (last && c.shown ? Snow::kGoalScore : 0));
            EXPECT_EQ(Remain(Snow::kGoalKey), c.shown ? (last ? 4 : 5) : -1);
            EXPECT_TRUE(bd.IsStable());
        }
        Frames(60);
        EXPECT_EQ(arrivals, c.shown ? 1 : 0);
    }
}

}  // namespace
