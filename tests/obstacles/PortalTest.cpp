// Portal ends that pass a falling piece on, and the portal floors that pair by strength.
#include <gtest/gtest.h>

#include <string>

#include "board/GamePump.h"
#include "board/SLFRelay.h"
#include "obstacles/MechanismFixture.h"
#include "obstacles/Portal.h"
#include "obstacles/PortalLayer.h"
#include "obstacles/PortalPanel.h"

namespace {

using support::MechanismTest;
using PT = PanelDefinition::PanelType;

// A full board without a run, with the cell at the OUT end emptied.
constexpr const char* kFull = R"(
    y b p y p b b g b
    b r y b g y r b g
    p b r y p g g b b
    g g r b r y g p p
    b g p g p g b r p
    g r g b r p b g b
    r g b y b p r p y
    b r y b g y r b g
    p b r y p g g b b
)";

class PortalTest : public MechanismTest {
  protected:
    // Drop passes only, no matching, until every cell rests.
    void Drop() {
        // The pump returns itself while pieces are still moving and another pump once it is done.
        // The limit of 300 frames keeps a board that never rests from hanging the run.
        for (int i = 0; i < 300; ++i) {
            GamePump* next = GM().dropPump->Next();
            if (next != GM().dropPump.get()) return;
            Frames(1);
        }
        // FAIL leaves only this helper; the calling test goes on to its own checks.
        FAIL() << "the drop never settled";
    }
    int TimeBombs() {
        int n = 0;
        for (Board* bd : GM().Boards())
            n += bd->IsFilled() && bd->PD()->pieceType == PieceDefinition::PieceType::TIME_BOMB;
        return n;
    }
};

TEST_F(PortalTest, APieceInAnInEndFallsOutOfTheOutEndWithItsCounter) {
    // The picture creates the level data, the lines after it edit that data, and Build comes last
    // to make the board from it.
    Picture(kFull);
    (*level->boardDatas)[(8 - 4) * 9 + 6].entityDatas->resize(1);  // no piece at the OUT end
    // Colour value 3 reads back as ColorIndex 2 below, as the index counts from 0. The counter of
    // 7 is what shows that the piece itself moved and was not made anew.
    Bomb({2, 4}, 3, 7);
    PortalEnd({2, 4}, 1, 5);
    PortalEnd({6, 4}, 2, 5);
    Build();
    ASSERT_EQ(GM().GetPortalOfTheOtherSide(&At(6, 4)), &At(2, 4));
    EXPECT_FALSE(At(2, 4).IsDropable()) << "an IN end holds its piece against gravity";
    Drop();
    EXPECT_EQ(At(6, 4).PD()->pieceType, PieceDefinition::PieceType::TIME_BOMB);
    EXPECT_EQ(At(6, 4).ColorIndex(), 2);
    EXPECT_EQ(At(6, 4).Piece()->FallBackTime(), 7);
    // Exactly one bomb on the board rules out a copy left behind at the IN end.
    EXPECT_EQ(TimeBombs(), 1) << "the piece left the IN end";
    EXPECT_TRUE(At(2, 4).IsFilled()) << "refilled from above";
}

TEST_F(PortalTest, OutEndsPairWithTheFirstInEndOfTheirNumber) {
    // Two IN ends and two OUT ends share number 2, so the lookup has to choose. The OUT end
    // numbered 9 has no IN end, and the end at (0, 0) is of kind 0, neither IN nor OUT.
    Picture(kFull);
    PortalEnd({1, 6}, 1, 2);
    PortalEnd({5, 7}, 1, 2);
    PortalEnd({3, 1}, 2, 2);
    PortalEnd({7, 2}, 2, 2);
    PortalEnd({8, 2}, 2, 9);
    PortalEnd({0, 0}, 0, 4);
    Build();
    // Both OUT ends lead to (1, 6), though (5, 7) stands earlier in the level data, at index 14
    // against 19. Storage order from the top row therefore does not decide which end is first.
    EXPECT_EQ(GM().GetPortalOfTheOtherSide(&At(3, 1)), &At(1, 6));
    EXPECT_EQ(GM().GetPortalOfTheOtherSide(&At(7, 2)), &At(1, 6));
    // The way back is not one to one: (7, 2) leads to (1, 6), but (1, 6) answers with (3, 1)
    // alone.
    EXPECT_EQ(GM().GetPortalOfTheOtherSide(&At(1, 6)), &At(3, 1));
    EXPECT_EQ(GM().GetPortalOfTheOtherSide(&At(8, 2)), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring("Can_not_find_pair_portal"));
    auto* in = static_cast<PortalLayer*>(At(1, 6).GetLayer(Board::LAYER::PORTAL));
    ASSERT_NE(in->View(), nullptr);
    EXPECT_EQ(in->View()->gameObject().name(), "PortalA");
    EXPECT_EQ(in->View()->PortalIndex, 2);
    EXPECT_EQ(PortalTypeOf(&At(0, 0)), PORTAL_TYPE::NONE) << "neither end: reported, no view";
    EXPECT_EQ(At(0, 0).GetLayer(Board::LAYER::PORTAL)->GO(), nullptr);
    // The icon turns half a turn a second.
    auto* spin = in->View()->gameObject().GetComponent<PortalAnimation>();
    ASSERT_NE(spin, nullptr);
    const float before = spin->icon.get_if()->transform().localEulerAngles().z;
    Frames(30);
    // Thirty frames at sixty a second are half a second, so 180 degrees a second gives 90. The
    // tolerance of 4 leaves room for one frame more or less, which is 3 degrees.
    EXPECT_NEAR(spin->icon.get_if()->transform().localEulerAngles().z - before, 90.f, 4.f);
}

TEST_F(PortalTest, PortalFloorsPairByStrengthAndAFloorWithoutAPartnerLetsNothingFall) {
    // Strength 2 has two floors on each side, while strength 3 exists only as A and strength 1
    // only as B.
    Picture(kFull);
    Floor({0, 6}, PT::PORTAL_A, 2);
    Floor({1, 6}, PT::PORTAL_A, 2);
    Floor({2, 6}, PT::PORTAL_A, 3);
    Floor({5, 4}, PT::PORTAL_B, 1);
    Floor({6, 4}, PT::PORTAL_B, 2);
    Floor({7, 4}, PT::PORTAL_B, 2);
    (*level->boardDatas)[(8 - 3) * 9 + 6].entityDatas->resize(1);  // under the first B: room to fall
    Build();
    auto& a = *static_cast<PortalA*>(GM().GetPanelDefinition(PT::PORTAL_A));
    auto& b = *static_cast<PortalB*>(GM().GetPanelDefinition(PT::PORTAL_B));
    EXPECT_EQ(a.GetOtherSide(&At(0, 6)), &At(6, 4));
    EXPECT_EQ(a.GetOtherSide(&At(1, 6)), &At(6, 4)) << "two A cells, one first B";
    EXPECT_EQ(b.GetOtherSide(&At(7, 4)), &At(0, 6));
    // Only paired floors have been asked for their other side so far, so this message does not
    // depend on a query for a floor without a partner.
    EXPECT_TRUE(Log().ContainsSubstring("has_no_partner"));
    // The A floor is fallable because the cell under its partner (6, 4) was emptied, not because
    // of anything below itself.
    EXPECT_TRUE(At(0, 6).Panel()->IsFallable());
    EXPECT_TRUE(At(0, 6).Panel()->IsSolid());
    EXPECT_FALSE(At(7, 4).Panel()->IsFallable()) << "the cell below B is filled";
    // Without a partner: not fallable, and no crash.
    EXPECT_FALSE(At(2, 6).Panel()->IsFallable());
    EXPECT_FALSE(At(5, 4).Panel()->IsFallable());
    EXPECT_EQ(a.GetOtherSide(&At(2, 6)), nullptr);
    EXPECT_TRUE(Log().ContainsSubstring("PortalA.GetOtherSide_:_Can_not_find_portal_board."));
}

TEST_F(PortalTest, APortalFloorStopsListeningWhenItGoes) {
    // Creates the game manager first, so the panel definitions are already listening when the
    // count is taken.
    GM();
    const size_t listening = SLFRelay::OnGameReady.ListenerCount();
    auto* a = dynamic_cast<PortalA*>(GM().GetPanelDefinition(PT::PORTAL_A));
    ASSERT_NE(a, nullptr);
    // Destruction is immediate, so the count can be read on the next line without running a frame.
    engine::GameObject::DestroyImmediate(a);
    EXPECT_EQ(SLFRelay::OnGameReady.ListenerCount(), listening - 1);
    SLFRelay::FireOnGameReady();  // reaches only the living
}

}  // namespace
