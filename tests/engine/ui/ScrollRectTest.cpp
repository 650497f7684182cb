#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFixture.h"

using engine::Input;
using engine::Vector2;

namespace {

// A 200x200 viewport at the screen's centre (pixels 260-460 x 540-740) over a 200x1000 content
// hung from its top, with a button on the content's first 100 units.
struct ScrollScene : floe_test::UiFixture {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Button* button = nullptr;
    std::vector<std::string> clicks;

    explicit ScrollScene(engine::ScrollRect::MovementType type, bool inertia = false) {
        auto* view = Box("Viewport", {0, 0}, {200, 200});
        view->gameObject().AddComponent<engine::RectMask2D>();
        content = Rect("Content", {0, 0}, {0, 1000}, &view->gameObject());
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        auto* b = Box("Row", {0, -50}, {200, 100}, &content->gameObject());
        b->rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
        button = b->gameObject().AddComponent<engine::Button>();
        button->onClick.AddListener([this] { clicks.push_back("Row"); });
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = type;
        scroll->inertia = inertia;
        t.Frames(1);
    }
    // A drag from the viewport's centre, `dy` pixels in `steps` frames, then held for a frame.
    void Drag(float dy, int steps, bool release = true) {
        Input::Press({360, 640});
        t.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::Move({360, 640 + dy * static_cast<float>(i) / static_cast<float>(steps)});
            t.Frames(1);
        }
        if (release) {
            Input::Release({360, 640 + dy});
            t.Frames(1);
        }
    }
    float y() const { return content->anchoredPosition.y; }
};

TEST(ScrollRect, ADragMovesTheContentWithThePointerAndADragFromAButtonDoesNotClickIt) {
    ScrollScene s(engine::ScrollRect::MovementType::Clamped);
    s.Drag(300, 6);
    EXPECT_NEAR(s.y(), 300, 1e-3);
    EXPECT_TRUE(s.clicks.empty());
    // A tap on the button still clicks it.
    s.Drag(0, 0);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{}));  // the button has scrolled off the point
    s.content->anchoredPosition = {0, 0};
    s.t.Frames(1);
    Input::Press({360, 690});
    Input::Release({360, 690});
    s.t.Frames(1);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Row"}));
}

TEST(ScrollRect, ClampedStopsAtTheEdges) {
    ScrollScene s(engine::ScrollRect::MovementType::Clamped);
    s.Drag(-150, 5);  // pulled down past the top
    EXPECT_NEAR(s.y(), 0, 1e-3);
    s.Drag(1200, 10);  // up past the bottom: 800 is as far as it goes
    EXPECT_NEAR(s.y(), 800, 1e-3);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST(ScrollRect, ElasticStretchesAgainstResistanceAndSpringsBack) {
    ScrollScene s(engine::ScrollRect::MovementType::Elastic);
    s.Drag(-100, 5, false);
    // 100 past the edge of a 200 view shows (1 - 1 / (100 * 0.55 / 200 + 1)) * 200 = 43.1 of it.
    EXPECT_NEAR(s.y(), -43.137f, 1e-2);
    Input::Release({360, 540});
    s.t.Frames(1);
    float first = s.y();
    EXPECT_LT(first, 0);
    s.t.Frames(10);
    EXPECT_GT(s.y(), first);
    s.t.Frames(60);
    EXPECT_NEAR(s.y(), 0, 0.5f);
    EXPECT_EQ(s.scroll->velocity, (Vector2{0, 0}));
}

TEST(ScrollRect, InertiaCarriesTheContentOnAfterAFlingAndSlowsToAStop) {
    ScrollScene flung(engine::ScrollRect::MovementType::Clamped, true);
    flung.Drag(200, 4);
    float released = flung.y();
    flung.t.Frames(1);
    float next = flung.y();
    EXPECT_GT(next, released);
    flung.t.Frames(5);
    float later = flung.y();
    EXPECT_GT(later, next);
    EXPECT_LT(later - next, (next - released) * 5);  // slower than it was
    flung.t.Frames(600);
    EXPECT_EQ(flung.scroll->velocity, (Vector2{0, 0}));
    EXPECT_LE(flung.y(), 800 + 1e-3);

    ScrollScene still(engine::ScrollRect::MovementType::Clamped, false);
    still.Drag(200, 4);
    float at = still.y();
    still.t.Frames(10);
    EXPECT_FLOAT_EQ(still.y(), at);
}

TEST(ScrollRect, NormalizedPositionWheelAndValueChanged) {
    ScrollScene s(engine::ScrollRect::MovementType::Clamped);
    std::vector<float> seen;
    s.scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p.y); });
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(s.y(), 400, 1e-3);
    s.t.Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4);
    Input::Move({360, 640});
    engine::Input::Scroll(-2);  // two steps toward the user: further down the list
    s.t.Frames(1);
    EXPECT_NEAR(s.y(), 480, 1e-3);
}

}  // namespace
