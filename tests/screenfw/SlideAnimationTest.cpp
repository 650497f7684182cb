// The slide animation: offsets by direction from the measured screen size, RANDOM drawn anew on each
// use from the engine's seeded source, the root back in place after sliding out, and an
// out-of-range direction opening in place after the tween's time.
#include "screenfw/SlideAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/UniformRandom.h"
#include "screenfw/AnimationFixture.h"

namespace {

using namespace screen_test;
using Dir = SlideAnimation::DIRECTION;

class SlideAnimationTest : public AnimationTest {};

TEST_F(SlideAnimationTest, EachDirectionIsAScreenSizeAwayAndRandomDrawsEveryTime) {
    auto go = engine::GameObject::Create("S");
    auto* slide = go->AddComponent<SlideAnimation>();
    EXPECT_EQ(slide->pixelSize, (engine::Vector2{720, 1280}));
    struct Case {
        Dir direction;
        engine::Vector2 offset;
    };
    // Horizontal directions move by the width alone and vertical ones by the height alone, so with
    // a size of 720 by 1280 UP gives {0, 1280}. The cast 9 stands for a value outside the enum,
    // which must give no offset.
    const Case cases[] = {{Dir::LEFT, {-720, 0}},
                          {Dir::RIGHT, {720, 0}},
                          {Dir::UP, {0, 1280}},
                          {Dir::DOWN, {0, -1280}},
                          {static_cast<Dir>(9), {0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(slide->Offset(c.direction), c.offset) << static_cast<int>(c.direction);

    // Seeding twice with 11 replays the same draws: the first pass records two numbers, the second
    // lets Offset consume them. This holds only while each RANDOM call takes exactly one Range(1,
    // 5) draw from the shared source.
    engine::UniformRandom::Seed(11);
    const int first = engine::UniformRandom::Range(1, 5), second = engine::UniformRandom::Range(1, 5);
    engine::UniformRandom::Seed(11);
    EXPECT_EQ(slide->Offset(Dir::RANDOM), slide->Offset(static_cast<Dir>(first)));
    EXPECT_EQ(slide->Offset(Dir::RANDOM), slide->Offset(static_cast<Dir>(second)));
}

TEST_F(SlideAnimationTest, TheRootSlidesInFromOneEdgeAndOutToAnotherThenStandsInPlace) {
    engine::GameObject* parent = PopupParentObject();
    Popup p = MakePopup("B", parent);
    auto* slide = p.object->AddComponent<SlideAnimation>();
    slide->_root = p.root;
    slide->_inDirection = Dir::RIGHT;
    slide->_outDirection = Dir::LEFT;
    Register(parent);
    ASSERT_TRUE(PopupManager::Show("B"));
    // No frame has run yet, so Show itself must put the root at its start offset.
    EXPECT_EQ(p.root->anchoredPosition, (engine::Vector2{720, 0}));
    Frames(26);
    EXPECT_LT(p.root->anchoredPosition.x, 720.f);
    Frames(26);  // 0.5 s
    EXPECT_EQ(p.root->anchoredPosition, (engine::Vector2{0, 0}));
    Frames(1);
    EXPECT_FALSE(PopupManager::IsChanging());
    PopupManager::Close(engine::Value("back"));
    Frames(46);
    // Checked while the slide is still running, because the final position of zero would also hold
    // for a root that never moved.
    EXPECT_LT(p.root->anchoredPosition.x, -100.f) << "on its way out to the left";
    Frames(6);
    EXPECT_EQ(p.root->anchoredPosition, (engine::Vector2{0, 0})) << "put back once out";
    EXPECT_FALSE(PopupManager::IsChanging());
    // The waits add up to 26 + 26 + 1 + 46 + 6 = 105, so changing a wait before Close shifts the
    // frame expected here.
    EXPECT_EQ(trace.back(), "screen: frame 105 popup B closed \"back\"");
}

TEST_F(SlideAnimationTest, AnOutOfRangeDirectionOpensInPlaceAfterTheTweensTime) {
    engine::GameObject* parent = PopupParentObject();
    Popup p = MakePopup("B", parent);
    auto* slide = p.object->AddComponent<SlideAnimation>();
    slide->_root = p.root;
    slide->_inDirection = static_cast<Dir>(7);
    Register(parent);
    ASSERT_TRUE(PopupManager::Show("B"));
    Frames(50);
    EXPECT_EQ(p.root->anchoredPosition, (engine::Vector2{0, 0}));
    // The root stands at zero throughout, so only IsChanging shows that the tween still takes its
    // time: busy after 50 frames, done by 52.
    EXPECT_TRUE(PopupManager::IsChanging());
    Frames(2);
    EXPECT_FALSE(PopupManager::IsChanging());
}

}  // namespace
