// The director's popup animation: start and end points per direction (the fixed ones by the
// view's height), random destinations, adjusted times, the backdrop and the completion; and the
// message block's sizes.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/UniformRandom.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "screenfw/KitFixture.h"
#include "screenfw/director/MessageBlock.h"
#include "screenfw/director/PopupAnimation.h"

namespace {

using OrvModule::SceneDirector::DIRECTION;
using OrvModule::SceneDirector::MessageBlock;
using OrvModule::SceneDirector::PopupAnimation;
using engine::Vector3;

class PopupAnimationTest : public floe_test::KitTest {
  protected:
    engine::GameObject* window = nullptr;
    engine::GameObject* backdrop = nullptr;
    // Builds a new popup on each call and points window and backdrop at it, so At and the backdrop
    // checks refer to the latest one.
    PopupAnimation* Make(DIRECTION show, DIRECTION close) {
        auto popup = engine::GameObject::Create("DemoPopup", root);
        window = engine::GameObject::Create("Window", popup.get()).get();
        // A resting place away from the origin tells a return to the original position apart from
        // a move to zero.
        window->transform().SetLocalPosition({1, 2, 0});
        backdrop = engine::GameObject::Create("Backdrop", popup.get()).get();
        backdrop->SetActive(false);
        popup->SetActive(false);
        auto* a = popup->AddComponent<PopupAnimation>();
        a->cam = engine::Ref<engine::Camera>(camera);
        a->target = engine::Ref<engine::GameObject>(window);
        a->bg = engine::Ref<engine::GameObject>(backdrop);
        a->showDirection = show;
        a->closeDirection = close;
        // Activated last, so the component has its camera, target, backdrop and directions before
        // the popup first becomes active.
        popup->SetActive(true);
        return a;
    }
    Vector3 At() const { return window->transform().localPosition(); }
};

TEST_F(PopupAnimationTest, MeasuresTheViewAndAdjustsItsTimes) {
    PopupAnimation* a = Make(DIRECTION::UP, DIRECTION::DOWN);
    EXPECT_NEAR(a->screenSize().x, 6.4f, 1e-5f);
    EXPECT_NEAR(a->screenSize().y, 9.6f, 1e-5f);
    EXPECT_EQ(a->originalPos(), (Vector3{1, 2, 0}));
    EXPECT_FLOAT_EQ(a->AdjustedShowTime(), 0.4375f);
    EXPECT_FLOAT_EQ(a->AdjustedCloseTime(), 0.4875f);
}

// The expected points are absolute and not offsets from the resting place: showing UP starts at
// (0, -9.6), not at (1, -7.6).
TEST_F(PopupAnimationTest, StartAndEndPointsByDirection) {
    // Every fixed direction moves by the view's height, left and right included.
    struct Case {
        DIRECTION d;
        Vector3 start, end;
    } cases[] = {{DIRECTION::UP, {0, -9.6f, 0}, {0, 9.6f, 0}},
                 {DIRECTION::DOWN, {0, 9.6f, 0}, {0, -9.6f, 0}},
                 {DIRECTION::LEFT, {9.6f, 0, 0}, {-9.6f, 0, 0}},
                 {DIRECTION::RIGHT, {-9.6f, 0, 0}, {9.6f, 0, 0}}};
    for (const Case& c : cases) {
        PopupAnimation* a = Make(c.d, c.d);
        bool done = false;
        a->AnimateShow([&] { done = true; });
        // Read before any frame has run, so AnimateShow itself must already have put the window at
        // its start point.
        Vector3 p = At();
        EXPECT_NEAR(p.x, c.start.x, 1e-4f);
        EXPECT_NEAR(p.y, c.start.y, 1e-4f);
        EXPECT_TRUE(backdrop->activeSelf());
        Frames(45);  // 0.7 s and a bit
        EXPECT_TRUE(done);
        EXPECT_NEAR(At().x, 1, 1e-4f);
        EXPECT_NEAR(At().y, 2, 1e-4f);
        done = false;
        a->AnimateClose([&] { done = true; });
        // The backdrop goes off at once, while the window still has its way out ahead of it.
        EXPECT_FALSE(backdrop->activeSelf());
        Frames(20);
        EXPECT_TRUE(done);
        EXPECT_NEAR(At().x, c.end.x, 1e-4f);
        EXPECT_NEAR(At().y, c.end.y, 1e-4f);
    }
}

TEST_F(PopupAnimationTest, RandomDestinationsComeFromTheTable) {
    PopupAnimation* a = Make(DIRECTION::RANDOM, DIRECTION::RANDOM);
    // A fixed seed makes the 200 draws repeatable, so whether all four destinations turn up does
    // not vary from run to run.
    engine::UniformRandom::Seed(7);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        Vector3 d = a->GetRandomDestination();
        // Rounded to whole tenths so that the set compares exact integers and not floats: 9.6
        // becomes 96 and -6.4 becomes -64.
        seen.insert({static_cast<int>(std::lround(d.x * 10)), static_cast<int>(std::lround(d.y * 10))});
    }
    // Up and down by the height, left and right by the width.
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 96}, {0, -96}, {-64, 0}, {64, 0}}));
    // An empty callback must be accepted. The start point is drawn at random too, so it is checked
    // only for being one of the four seen above.
    a->AnimateShow({});
    Vector3 p = At();
    EXPECT_TRUE(seen.count({static_cast<int>(std::lround(p.x * 10)), static_cast<int>(std::lround(p.y * 10))}));
}

TEST_F(PopupAnimationTest, NoDirectionMovesNothingAndCompletesOnTheFirstUpdate) {
    PopupAnimation* a = Make(DIRECTION::NONE, DIRECTION::NONE);
    bool done = false;
    a->AnimateShow([&] { done = true; });
    // Even with nothing to move, the callback does not run inside AnimateShow but waits for the
    // next frame, so code placed after the call still runs before it.
    EXPECT_FALSE(done);
    EXPECT_TRUE(backdrop->activeSelf());
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(At(), (Vector3{1, 2, 0}));
    // The routine form ends with it.
    int steps = 0;
    // The popup and the counter are passed as parameters because a coroutine copies those into its
    // own frame, while captures would stay in the lambda object and depend on its lifetime.
    auto routine = [](PopupAnimation* p, int* n) -> engine::Routine {
        co_await p->CoHideAnimation();
        *n = 1;
    };
    a->StartRoutine(routine(a, &steps));
    Frames(2);
    // The counter is set only after the awaited hide has ended, so 1 shows that the routine was
    // resumed and did not hang on an animation without movement.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(backdrop->activeSelf());
}

class MessageBlockTest : public floe_test::KitTest {
  protected:
    MessageBlock* block = nullptr;
    engine::GameObject *circle = nullptr, *message = nullptr, *plane = nullptr;
    // Puts together the three parts the block needs and links them by hand. The plane carries a
    // sprite and the message a text mesh, which the size, fade and text checks rely on.
    MessageBlockTest() {
        auto go = engine::GameObject::Create("MessageBlock");
        plane = engine::GameObject::Create("plane", go.get()).get();
        plane->AddComponent<engine::ToolkitSprite>()->SetColor(engine::Color::black);
        circle = engine::GameObject::Create("circle", go.get()).get();
        message = engine::GameObject::Create("message", go.get()).get();
        message->AddComponent<engine::TextMesh>();
        block = go->AddComponent<MessageBlock>();
        block->circle = engine::Ref<engine::GameObject>(circle);
        block->message = engine::Ref<engine::GameObject>(message);
        block->plane = engine::Ref<engine::GameObject>(plane);
    }
};

TEST_F(MessageBlockTest, SizesFollowTheCamera) {
    block->Text("Loading...");
    EXPECT_EQ(block->Text(), "Loading...");
    block->Show(camera);
    // Show hangs the block under the camera, so the positions checked from here on are relative to
    // the camera.
    EXPECT_EQ(block->transform().parent(), &camera->transform());
    EXPECT_EQ(block->transform().localPosition(), (Vector3{0, 0, 1}));
    EXPECT_NEAR(circle->transform().localScale().x, 6.4f, 1e-5f);
    // The text scale is the view's width times a fixed factor: 6.4 * 0.02250006 is about 0.144.
    // The circle above takes the full width.
    EXPECT_NEAR(message->transform().localScale().x, 6.4f * 0.02250006f, 1e-6f);
    // A tenth of the view's height below the centre: 9.6 / 10 = 0.96.
    EXPECT_NEAR(message->transform().localPosition().y, -0.96f, 1e-5f);
    EXPECT_NEAR(plane->transform().localScale().y, 9.6f, 1e-5f);
    Frames(20);
    // After 20 frames, a third of a second, the fade has settled at half opacity, so the plane
    // dims the view without covering it.
    EXPECT_NEAR(plane->GetComponent<engine::ToolkitSprite>()->color().a, 0.5f, 1e-5f);
    EXPECT_GT(circle->transform().localEulerAngles().z, 0);  // counter-clockwise

    block->Hide();
    // Hiding gets the same 20 frames before the check that the block is switched off.
    Frames(20);
    EXPECT_FALSE(block->gameObject().activeSelf());
}

TEST_F(MessageBlockTest, ABottomLeftToolkitCameraCentresIt) {
    AddToolkitCamera(engine::ToolkitCamera::OrthographicOrigin::BottomLeft);
    EXPECT_EQ(block->GetCameraScale(*camera), (Vector3{6.4f, 9.6f, 1}));
    block->Show(camera);
    Vector3 p = block->transform().localPosition();
    // With the origin at the bottom left, the middle of the view is half its size away: 6.4 / 2 =
    // 3.2 and 9.6 / 2 = 4.8. The depth stays 1, as with a plain camera.
    EXPECT_NEAR(p.x, 3.2f, 1e-5f);
    EXPECT_NEAR(p.y, 4.8f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 1);
}

}  // namespace
