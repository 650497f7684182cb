#include "obstacles/SnowmanPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "board/Block.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/Panel.h"
#include "board/SLFRelay.h"
#include "obstacles/BlockerPiece.h"
#include "obstacles/ChocolateCaramel.h"
#include "obstacles/SnowMan.h"
#include "screens/PlayOverlayHandler.h"
#include "support/BoardFixture.h"
#include "support/TestKinds.h"

namespace {

using support::BoardTest;
using MISSION = PlayOverlayHandler::MISSION;

class SnowmanPanelTest : public BoardTest {
  protected:
    SnowmanPanelTest() {
        SnowmanPanel::ResetDestroyedCount();
        SnowmanPanel::IsCreatedThisTurn(false);
    }
    PanelDefinition* Snowman() { return GM().GetPanelDefinition(PanelDefinition::PanelType::SNOWMAN); }
    int Remain(const std::string& key) {
        for (const auto& goal : GM().playOverlayHandler.get_if()->Goals())
            if (goal.key == key) return goal.remain;
        return -1;
    }
};

// A snowman loses one layer per hit, splash hits included, each hit counted for the growth step
// and paying the layer's score; the last hit leaves a basic floor and counts the snowman goal,
// with 40 more points, only where the level shows that goal.
TEST_F(SnowmanPanelTest, EachHitTakesALayerAndTheLastCountsTheGoal) {
    struct Case {
        int strength;
        bool splash;
        bool shown;
    } cases[] = {{1, false, true}, {1, true, false}, {3, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "strength " << c.strength << " splash " << c.splash << " shown " << c.shown);
        Load(support::kFullWithoutRun);
        KeepPlaying();
        if (c.shown) {
            level->missionDatas->push_back({static_cast<int>(MISSION::ELIMINATE_INCREASER), 0, 5});
            GM().playOverlayHandler.get_if()->UpdateMission(*level);
        }
        Board& bd = At(4, 4);
        bd.RemovePiece();
        bd.ResetPanel(Snowman(), c.strength - 1, {}, -1);
        ASSERT_NE(bd.Panel()->GetPanel(), nullptr);
        EXPECT_NE(dynamic_cast<SnowMan*>(bd.Panel()->GetPanel()), nullptr);
        SnowmanPanel::ResetDestroyedCount();
        int arrivals = 0;
        auto token = SLFRelay::OnChangeMissionRemainCount.Subscribe(
            [&](const std::string& key) { arrivals += key == SnowmanPanel::kGoalKey; });
        const int layerScore = Snowman()->destroyScore;
        for (int hit = 1; hit <= c.strength; ++hit) {
            SCOPED_TRACE(hit);
            const int64_t before = GM().Score();
            bd.Hit(false, true, 0, c.splash, nullptr, false, 2, nullptr);
            // The hit waits on the view's puff before the layer goes.
            Frames(5);
            EXPECT_EQ(bd.PND()->panelType, PanelDefinition::PanelType::SNOWMAN);
            Frames(20);
            const bool last = hit == c.strength;
            EXPECT_EQ(bd.PND()->panelType,
                      last ? PanelDefinition::PanelType::BASIC : PanelDefinition::PanelType::SNOWMAN);
            if (!last) {
                EXPECT_EQ(bd.Panel()->Durability(), c.strength - 1 - hit);
            }
            EXPECT_EQ(GM().Score() - before, layerScore + (last && c.shown ? SnowmanPanel::kGoalScore : 0));
            EXPECT_EQ(SnowmanPanel::DestroyedCount(), hit);
            EXPECT_TRUE(bd.IsStable());
        }
        EXPECT_EQ(Remain(SnowmanPanel::kGoalKey), c.shown ? 4 : -1);
        EXPECT_EQ(arrivals, c.shown ? 1 : 0);
    }
}

// A destroyed caramel leaves a one-layer snowman that grows in from a quarter of its size, and
// clears the flag of a snowman made this move; the growth animation completes once.
TEST_F(SnowmanPanelTest, ACaramelLeavesAGrowingSnowmanAndClearsTheTurnFlag) {
    Load(support::kFullWithoutRun);
    auto* caramel = GM().GetPieceDefinition(PieceDefinition::PieceType::CHOCOLATE_CARAMEL);
    ASSERT_NE(caramel, nullptr);
    Board& bd = At(4, 4);
    bd.ResetPiece(caramel, caramel->GetColorIndex());
    // Its view plays "make" when a snowman is made next to it.
    auto* look = dynamic_cast<ChocolateCaramel*>(bd.Piece()->Block());
    ASSERT_NE(look, nullptr);
    look->ShowCreateAnimation();
    ASSERT_NE(look->animator, nullptr);
    EXPECT_TRUE(look->animator->IsInState("make"));
    SnowmanPanel::IsCreatedThisTurn(true);
    bd.Hit(false, true, 0, false, nullptr, false, -1, nullptr);
    ASSERT_EQ(bd.PND()->panelType, PanelDefinition::PanelType::SNOWMAN);
    EXPECT_FALSE(SnowmanPanel::IsCreatedThisTurn());
    Panel* view = bd.Panel()->GetPanel();
    ASSERT_NE(view, nullptr);
    const float start = view->transform().localScale().x;
    Frames(40);
    const float full = view->transform().localScale().x;
    EXPECT_NEAR(start, full * 0.25f, 1e-4);
    EXPECT_EQ(bd.Panel()->Durability(), 0);
    EXPECT_FALSE(bd.IsFilled());
    EXPECT_TRUE(bd.IsStable());

    int completions = 0;
    view->UpdatePanelAnimation([&] { ++completions; });
    EXPECT_NEAR(view->transform().localScale().x, full * 0.25f, 1e-4);
    Frames(40);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(view->transform().localScale().x, full, 1e-4);
}

}  // namespace
