// The magic scroll: hits pass over it at once, and its view turns the part image along the chain.
#include "obstacles/MagicScrollPanel.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "obstacles/MagicScroll.h"
#include "support/BoardFixture.h"

namespace {

using PT = PanelDefinition::PanelType;

class MagicScrollPanelTest : public support::BoardTest {
  public:
    PanelDefinition* Scroll() { return GM().GetPanelDefinition(PT::MAGIC_SCROLL); }
};

// A power or a splash on a scroll cell ends its hit at once, with no score, and the scroll stays.
TEST_F(MagicScrollPanelTest, AHitOnAScrollCompletesAtOnceAndLeavesIt) {
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash ? "splash" : "power");
        Load(". . . . . . . . .");
        Board& bd = At(4, 0);
        bd.ResetPanel(Scroll(), 0, {}, 0);
        const int64_t before = GM().Score();
        bool done = false;
        const int score = bd.Hit(!splash, true, 0, splash, nullptr, false, 2, [&done] { done = true; });
        EXPECT_TRUE(done);
        EXPECT_EQ(score, 0);
        EXPECT_TRUE(bd.IsStable());
        Frames(30);
        EXPECT_EQ(bd.PND()->panelType, PT::MAGIC_SCROLL);
        EXPECT_EQ(GM().Score() - before, 0);
    }
}

// An editor's scroll record picks the part image (end, middle, begin) and the turn by direction;
// the cell before it in the chain lies against its direction. A player move clears the mark.
TEST_F(MagicScrollPanelTest, TheViewShowsThePartAlongTheChain) {
    using TYPE = MagicScrollPanel::TYPE;
    using DIR = MagicScrollPanel::DIRECTION;
    struct Case {
        const char* info;
        TYPE type;
        DIR dir;
        const char* sprite;
        float rotation;
        Point prev;
    } cases[] = {
        {R"({"type":2,"Dir":0})", TYPE::END, DIR::LEFT, "magicscroll_end", 0, {5, 4}},
        {R"({"type":1,"Dir":1})", TYPE::MIDDLE, DIR::DOWN, "magicscroll_middle", 90, {4, 5}},
        {R"({"type":0,"Dir":2})", TYPE::BEGIN, DIR::RIGHT, "magicscroll_begin", 180, {3, 4}},
        {R"({"Dir":3})", TYPE::BEGIN, DIR::UP, "magicscroll_begin", 270, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        Load(". . . . . . . . .");
        const MagicScrollPanel::Info info = MagicScrollPanel::Info::Parse(c.info);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.Dir, c.dir);
        Board& bd = At(4, 4);
        bd.ResetPanel(Scroll(), 0, info, 0);
        auto* view = dynamic_cast<MagicScroll*>(bd.Panel()->GetPanel());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->scroll.get_if(), nullptr);
        EXPECT_EQ(view->scroll->sprite()->name, c.sprite);
        EXPECT_FLOAT_EQ(view->scroll->transform().localEulerAngles().z, c.rotation);
        EXPECT_EQ(MagicScrollPanel::GetPrevPanel(&bd), &At(c.prev.x, c.prev.y));
        view->IsHit(true);
        SLFRelay::FireOnPlayerMove();
        EXPECT_FALSE(view->IsHit());
    }
    // In play a scroll carries no record: no cell before it, and a bad record keeps the defaults.
    At(4, 4).ResetPanel(Scroll(), 0, {}, 0);
    EXPECT_EQ(MagicScrollPanel::GetPrevPanel(&At(4, 4)), nullptr);
    const MagicScrollPanel::Info bad = MagicScrollPanel::Info::Parse(R"({"type":7,"Dir":"up"})");
    EXPECT_EQ(bad.type, TYPE::BEGIN);
    EXPECT_EQ(bad.Dir, DIR::LEFT);
}

}  // namespace
