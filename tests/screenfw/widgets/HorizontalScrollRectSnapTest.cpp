// The snapping pager: insets that centre the first and last items, the glide, swipes judged by
// speed and time, the dots, and the change event.
#include "screenfw/widgets/HorizontalScrollRectSnap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectMask2D.h"
#include "screenfw/widgets/PagerFixture.h"

using engine::Input;
using engine::Vector2;
using OrvModule::HorizontalScrollRectSnap;

namespace {

// Drives the snapping pager through simulated drags and direct moves and checks where the content
// stops and which changes are announced. This listener records its callbacks as text, so their
// order can be compared as well. The fixture builds view, viewport, content and items, activates
// them once wired up and collects the change events. Tests then drag or call Move, let the glide
// settle and read the content's offset, which falls as the index rises.
class SnapListener : public engine::Component, public OrvModule::IScrollRectSnap {
  public:
    std::vector<std::string> calls;
    void OnChangeItem(int i, engine::RectTransform* item) override {
        calls.push_back("change " + std::to_string(i) + " " + item->gameObject().name());
    }
    void OnUpdateItem(int i, engine::RectTransform* item) override {
        calls.push_back("update " + std::to_string(i) + " " + item->gameObject().name());
    }
};

// A 600 x 300 view at the screen's centre (pixels 60-660 x 490-790) paging the given items.
class SnapTest : public floe_test::PagerTest {
  protected:
    HorizontalScrollRectSnap* snap = nullptr;
    engine::RectTransform* content = nullptr;
    // Make appends to this list without clearing it, so a test that builds several pagers empties
    // it between them.
    std::vector<engine::RectTransform*> items;
    std::vector<int> changes;

    void Make(const std::vector<float>& widths, bool screenSpacing = false) {
        auto* view = Box("View", {0, 0}, {600, 300});
        // Kept inactive until the scroll rect knows its viewport and content and the pager has its
        // settings, since activation wakes them all.
        view->gameObject().SetActive(false);
        auto* viewport = Rect("Viewport", {0, 0}, {0, 0}, &view->gameObject());
        viewport->Stretch();
        viewport->gameObject().AddComponent<engine::RectMask2D>();
        content = Rect("Content", {0, 0}, {0, 0}, &viewport->gameObject());
        for (size_t i = 0; i < widths.size(); ++i)
            items.push_back(
                &Box("Item " + std::to_string(i), {0, 0}, {widths[i], 200}, &content->gameObject())
                     ->rectTransform());
        auto* sr = view->gameObject().AddComponent<engine::ScrollRect>();
        sr->viewport = viewport;
        sr->content = content;
        sr->vertical = false;
        snap = view->gameObject().AddComponent<HorizontalScrollRectSnap>();
        snap->UseScreenSpacing(screenSpacing);
        // Added before activation, so an announcement made while the pager starts up would be
        // recorded too. The tests that expect no first event depend on this.
        snap->OnChangeItem().AddListener([this](int i, engine::RectTransform*) { changes.push_back(i); });
        view->gameObject().SetActive(true);
        Frames(2);  // Refresh runs at the end of the first frame; the second lays it out
    }
    float X() const { return content->anchoredPosition.x; }
    // Frames until the glide is over (or a limit).
    void Settle() {
        // The target becomes null when the glide ends. The limit of 120 frames, two seconds, keeps
        // a glide that never ends from hanging the test.
        for (int i = 0; i < 120 && snap->targetItem(); ++i) Frames(1);
    }
};

TEST_F(SnapTest, OneItemIsCentredAndStaysTheTargetWhateverMovesIt) {
    Make({300});
    Layout();
    auto c = items[0]->GetWorldCorners();
    // A 300 px item in a 600 px view gets an inset of 150 on both sides, which puts its middle at
    // the view's middle, world x = 0.
    EXPECT_NEAR((c[0].x + c[2].x) * 0.5f, 0, 1e-3) << "centred on the view";
    Drag({500, 640}, {200, 640}, 6);  // a quick swipe to the left
    // The swipe is fast enough to turn a page, but there is no neighbour, so the index is held at
    // the only item.
    EXPECT_EQ(snap->targetItem(), items[0]);
    Settle();
    snap->Next();
    EXPECT_EQ(snap->targetItem(), items[0]);
    snap->Prev(true);
    EXPECT_EQ(snap->targetItem(), items[0]);
    // The index stayed 0 through the swipe, Next and Prev, and an event is sent just for a changed
    // index.
    EXPECT_TRUE(changes.empty());
}

TEST_F(SnapTest, SwipesAreJudgedBySpeedWithinTheThresholdTime) {
    Make({600, 600, 600});
    snap->Move(0);
    EXPECT_TRUE(changes.empty()) << "item 0 is where it starts: no first announcement";
    // 0.1 s over half the width: 3000 px/s against 0.3 x 600 = 180.
    Drag({500, 640}, {200, 640}, 6);
    Settle();
    EXPECT_EQ(changes, (std::vector<int>{1}));
    // Items as wide as the view need no insets, so item i rests at -600 * i.
    EXPECT_NEAR(X(), -600, 1);
    EXPECT_EQ(snap->lastIndex, 1);
    // 0.25 s, fast but too long: the nearest item, which is still item 1.
    Drag({500, 640}, {250, 640}, 15);
    Settle();
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_NEAR(X(), -600, 1);
    // To the right: back to item 0.
    Drag({200, 640}, {400, 640}, 6);
    Settle();
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(SnapTest, ADragEndingInTheFrameItBeganIsNoSwipe) {
    Make({600, 600, 600});
    // Press, move 400 px and release in one frame: no time has passed, so no speed to judge.
    Input::Press({500, 640});
    Input::Move({100, 640});
    Input::Release({100, 640});
    Frames(1);
    Settle();
    // The content is near -400, 200 from item 1 and 400 from item 0. Dividing by the elapsed time
    // of zero would give an endless speed and turn one page more, to item 2.
    EXPECT_EQ(changes, (std::vector<int>{1})) << "the nearest item, not one past it";
    EXPECT_NEAR(X(), -600, 1);
}

TEST_F(SnapTest, TheListenerHearsOfEveryActiveItemAndEachChange) {
    Make({600, 600, 600});
    auto other = engine::GameObject::Create("Listener");
    auto* listener = other->AddComponent<SnapListener>();
    // The pager is given the object and finds the listener interface on it.
    snap->EventListener(other);
    items[1]->gameObject().SetActive(false);  // skipped: no index
    // Indices are handed out here, so the item has to be inactive beforehand. Item 2 then becomes
    // index 1.
    snap->Refresh();
    snap->Move(1, true);
    // The two updates come from Refresh and the change from Move.
    EXPECT_EQ(listener->calls,
              (std::vector<std::string>{"update 0 Item 0", "update 1 Item 2", "change 1 Item 2"}));
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(SnapTest, MoveToAnIndexNoItemHasIsReportedAndIgnored) {
    Make({600, 600, 600});
    // A valid move first, so there is an index and an offset that a bad move could disturb.
    snap->Move(2, true);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // The nearest bad index on either side of the valid range 0 to 2.
    for (int bad : {3, -1}) {
        snap->Move(bad, true);
        EXPECT_TRUE(
            Log().ContainsSubstring("HorizontalScrollRectSnap::Move : no item " + std::to_string(bad)));
    }
    // Gives a glide started by mistake a frame in which to show.
    Frames(1);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_NEAR(X(), -1200, 1e-3);
}

TEST_F(SnapTest, AnOverPullGlidesBackToTheEndBeforeHeadingForTheTarget) {
    Make({200, 200, 200});  // insets 200: W = 1000, V = 600, W - V = 400
    Layout();
    EXPECT_NEAR(content->rect().width, 1000, 1e-3);
    content->anchoredPosition = {-700, 0};  // 300 past the end
    snap->Move(0);
    Frames(1);
    // The end is at -400, so the distance left goes from 300 to 150 and then to 75. Heading
    // straight for item 0 would have given -350 in the first frame.
    EXPECT_NEAR(X(), -550, 1e-3) << "half of the way to -(W - V), not to 0";
    Frames(1);
    EXPECT_NEAR(X(), -475, 1e-3);
    Settle();
    EXPECT_NEAR(X(), 0, 1e-3);
    EXPECT_EQ(snap->targetItem(), nullptr);
}

TEST_F(SnapTest, InsetsAreTruncatedToWholeNumbers) {
    // An inset is half of what the end item leaves free: (600 - 201) / 2 = 199.5 becomes 199, and
    // 150 gives 225. A 701 px item gives -50.5, which becomes -50 where rounding down would give
    // -51. With screen spacing on, the gap here equals the left inset.
    struct Case {
        std::vector<float> widths;
        bool screenSpacing;
        float left, right, spacing;
    };
    const Case cases[] = {
        {{201, 300, 150}, false, 199, 225, 0},
        {{201, 150}, true, 199, 225, 199},
        {{701}, false, -50, -50, 0},  // wider than the view: toward zero
    };
    for (const Case& c : cases) {
        Make(c.widths, c.screenSpacing);
        auto* hlg = content->GetComponent<engine::HorizontalLayoutGroup>();
        ASSERT_NE(hlg, nullptr);
        EXPECT_EQ(hlg->padding.left, c.left);
        EXPECT_EQ(hlg->padding.right, c.right);
        EXPECT_EQ(hlg->spacing, c.spacing);
        items.clear();
    }
}

TEST_F(SnapTest, DotsStandCentredUnderTheViewAndMarkTheCurrentItem) {
    Make({600, 600, 600});
    auto on = SpriteOf("on", 10, 10), off = SpriteOf("off", 10, 10);
    snap->ActiveIcon(on);
    snap->DeactiveIcon(off);
    snap->IndicatorInterval(4);
    snap->ItemIndicatorAlign(HorizontalScrollRectSnap::ITEM_INDICATOR_ALIGN::BOTTOM);
    ASSERT_EQ(snap->icons().size(), 3u);
    std::vector<float> xs;
    for (auto& icon : snap->icons()) xs.push_back(icon->rectTransform().anchoredPosition.x);
    // A dot of 10 plus the interval of 4 makes steps of 14.
    EXPECT_EQ(xs, (std::vector<float>{-10, 4, 18}));
    engine::RectTransform* holder = snap->indicatorParent();
    EXPECT_EQ(holder->anchorMin, (Vector2{0.5f, 0}));
    // Half the dot's height, 5, keeps the row just inside the bottom edge. The offset of 20 is
    // subtracted there, giving -15; at the top the signs turn round, -5 + 20 = 15.
    EXPECT_EQ(holder->anchoredPosition, (Vector2{0, 5}));
    snap->IndicatorOffset(20);  // outward: below the view's bottom edge
    EXPECT_EQ(holder->anchoredPosition, (Vector2{0, -15}));
    EXPECT_EQ(snap->icons()[0]->sprite(), on);
    snap->Move(2, true);
    // A move has to change two dots, the one it leaves and the one it reaches.
    EXPECT_EQ(snap->icons()[0]->sprite(), off);
    EXPECT_EQ(snap->icons()[2]->sprite(), on);
    snap->ItemIndicatorAlign(HorizontalScrollRectSnap::ITEM_INDICATOR_ALIGN::TOP);
    EXPECT_EQ(holder->anchorMin, (Vector2{0.5f, 1}));
    EXPECT_EQ(holder->anchoredPosition, (Vector2{0, 15}));
    EXPECT_EQ(snap->icons().size(), 3u) << "dots are reused";
    snap->ItemIndicatorAlign(HorizontalScrollRectSnap::ITEM_INDICATOR_ALIGN::DISABLE);
    // Turning the dots off hides their holder and does not destroy it, so it can still be read
    // here.
    EXPECT_FALSE(holder->gameObject().activeSelf());
}

}  // namespace
