/*
 * Checks a scrolling list that keeps cells only for the items in and near its view. The fixture
 * plays the owner: it supplies cells through three callbacks and records which item each one holds
 * and which come back, while Drag feeds pointer input and runs the engine. Tests usually start
 * with a refill, since that sets the window of live items, then scroll, drag or call the row
 * methods directly. Rows entering at the start shift the content, so many checks compare a cell's
 * place in the view, or the window with the children, and not the content's y alone.
 */
#include "screens/OptimizedScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollMath.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiFixture.h"

using engine::Input;
using engine::RectTransform;
using engine::Vector2;
using Movement = OptimizedScrollRect::MovementType;

namespace {

// A 400 x 400 viewport at the screen's centre (pixels 160-560 x 440-840; view box y -200 to 200)
// over a content hung from its top that a vertical layout group and a size fitter keep around
// the live cells. The owner makes cells from a pool and counts what it makes and gets back; item
// i is Height(i) units high (100 and 150 in turn unless changed).
struct ScrollFixture : floe_test::UiFixture {
    OptimizedScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    engine::GameObject* pool = nullptr;
    // Asked again each time a cell is filled, so a test can replace it before the first refill to
    // change the row heights.
    std::function<float(int)> Height = [](int i) { return i % 2 ? 150.f : 100.f; };
    int created = 0, released = 0;
    std::map<const RectTransform*, int> itemOf;
    std::vector<int> releasedItems, filledItems;

    explicit ScrollFixture(int total = 100, int gridColumns = 0, bool reverse = false) {
        auto* box = Box("Viewport", {0, 0}, {400, 400});
        box->gameObject().AddComponent<engine::RectMask2D>();
        content = Rect("Content", {0, 0}, {0, 0}, &box->gameObject());
        // Anchor and pivot sit on the same edge, the top or for a reversed list the bottom, so y
        // is 0 when that edge of the content meets the view's.
        content->SetAnchors({0, reverse ? 0.f : 1.f}, {1, reverse ? 0.f : 1.f});
        content->pivot = {0.5f, reverse ? 0.f : 1.f};
        if (gridColumns > 0) {
            auto* grid = content->gameObject().AddComponent<engine::GridLayoutGroup>();
            grid->cellSize = {100, 100};
            grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
            grid->constraintCount = gridColumns;
        } else {
            auto* v = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
            v->childControlWidth = v->childControlHeight = true;
            v->childForceExpandHeight = false;
        }
        content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        pool = engine::GameObject::Create("Pool").get();
        view = box->gameObject().AddComponent<OptimizedScrollRect>();
        view->m_Content = content;
        view->m_Horizontal = false;
        view->reverseDirection = reverse;
        view->totalCount = total;
        // Each call makes a new cell with pool as its parent, and a released cell is parked there
        // and not handed out again. That is why created minus released equals the number of live
        // cells.
        view->OnInstantiate = [this](int i) {
            ++created;
            auto* rt = Rect("Cell", {0, 0}, {100, Height(i)}, pool);
            rt->gameObject().AddComponent<engine::LayoutElement>()->preferredHeight = Height(i);
            return rt;
        };
        view->OnUpdateItemInfo = [this](RectTransform& cell, int i) {
            itemOf[&cell] = i;
            filledItems.push_back(i);
            // Set again on each fill, because the layout group takes the row's height from here
            // and the size fitter adds the rows up to the content's height.
            cell.gameObject().GetComponent<engine::LayoutElement>()->preferredHeight = Height(i);
        };
        view->OnRelease = [this](RectTransform& cell) {
            ++released;
            releasedItems.push_back(itemOf[&cell]);
            // Leaving the content's children is what takes the cell out of alive() and Items();
            // hiding it alone would keep it in the child list.
            cell.gameObject().SetParent(pool, false);
            cell.gameObject().SetActive(false);
        };
        t.Frames(1);
    }
    int alive() const { return static_cast<int>(content->gameObject().children().size()); }
    float y() const { return content->anchoredPosition.y; }
    // Item of each live cell, in child order.
    std::vector<int> Items() {
        std::vector<int> out;
        for (auto& c : content->gameObject().children())
            out.push_back(itemOf[c->GetComponent<RectTransform>()]);
        return out;
    }
    void Refill(int offset = 0) {
        view->RefillCells(offset);
        t.Frames(1);
    }
    // A press at the viewport's centre moved by dy pixels in `steps` frames; released unless told.
    void Drag(float dy, int steps, bool release = true) {
        Input::Press({360, 640});
        t.Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // Positive dy moves up. The last move lands on the release point, so the release adds
            // no further travel.
            Input::Move({360, 640 + dy * static_cast<float>(i) / static_cast<float>(steps)});
            t.Frames(1);
        }
        if (release) {
            Input::Release({360, 640 + dy});
            t.Frames(1);
        }
    }
    // The invariant the view keeps: one live cell per index of its window.
    void ExpectWindowMatchesChildren() {
        // The window is half open, so start equal to end means no cells. Child order has to match
        // as well, since a cell is found by its item number minus the window's start.
        EXPECT_EQ(view->itemTypeEnd - view->itemTypeStart, alive());
        std::vector<int> want;
        for (int i = view->itemTypeStart; i < view->itemTypeEnd; ++i) want.push_back(i);
        EXPECT_EQ(Items(), want);
        EXPECT_EQ(created - released, alive());
    }
};

// ---- movement ----

TEST(OptimizedScrollRect, AnEmptyListMakesNoCellReadsHalfAndIgnoresANormalizedPosition) {
    ScrollFixture f(0);
    f.Refill();
    EXPECT_EQ(f.created, 0);
    EXPECT_EQ(f.alive(), 0);
    EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition(), 0.5f);
    f.view->SetVerticalNormalizedPosition(1);
    f.t.Frames(1);
    EXPECT_FLOAT_EQ(f.y(), 0);
    EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition(), 0.5f);
}

TEST(OptimizedScrollRect, WithoutACellFromTheOwnerNoIndexMoves) {
    for (bool unset : {true, false}) {
        ScrollFixture f;
        if (unset)
            f.view->OnInstantiate = nullptr;
        else
            f.view->OnInstantiate = [](int) { return nullptr; };
        // The refill puts both ends of the window at 3. With no cell given, NewItemAtStart answers
        // 0 and the ends stay where they are, or the window would claim an item that has no cell.
        f.Refill(3);
        EXPECT_EQ(f.view->NewItemAtStart(), 0);
        EXPECT_EQ(f.view->itemTypeStart, 3);
        EXPECT_EQ(f.view->itemTypeEnd, 3);
        EXPECT_EQ(f.alive(), 0);
    }
}

TEST(OptimizedScrollRect, ARefillFillsTheViewportAndReleasesLastToFirst) {
    ScrollFixture f;
    f.Refill();
    // 100 + 150 + 100 = 350 < 400, so a fourth.
    EXPECT_EQ(f.Items(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(f.created, 4);
    // No frame is run after this refill, so the window, the cells and y have to be right as soon
    // as the call returns.
    f.view->RefillCells(10);
    EXPECT_EQ(f.releasedItems, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(f.Items(), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_FLOAT_EQ(f.y(), 0);
    f.ExpectWindowMatchesChildren();
}

TEST(OptimizedScrollRect, APullPastTheTopOvershootsByTheRubberDeltaAndSpringsBack) {
    ScrollFixture f;
    f.Refill();
    f.Drag(-200, 4, false);  // pointer down: the content follows, past its top
    EXPECT_NEAR(f.y(), -engine::RubberDelta(200, 400), 1e-3);
    EXPECT_TRUE(f.view->m_Dragging);
    // The release happens where the drag ended, 640 - 200 = 440; the 60 frames are a second for
    // the spring to bring the content back.
    Input::Release({360, 440});
    f.t.Frames(60);
    EXPECT_NEAR(f.y(), 0, 1);
    EXPECT_EQ(f.view->itemTypeStart, 0);
    f.ExpectWindowMatchesChildren();
}

TEST(OptimizedScrollRect, InertiaStopsOnceBelowOneUnitPerSecond) {
    ScrollFixture f;
    f.Refill(40);
    f.Drag(300, 5);  // a flick up
    ASSERT_GT(f.view->m_Velocity.y, 100);
    float last = f.view->m_Velocity.y;
    int frames = 0;
    while (f.view->m_Velocity.y != 0 && frames < 3000) {
        last = f.view->m_Velocity.y;
        f.t.Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 3000);
    EXPECT_GE(last, 1);
    // The speed is multiplied by 0.135 per second, about 0.967 per frame at 1/60 s. The last speed
    // seen is therefore still at least 1, while one more frame would take it below 1, where it is
    // set to 0.
    EXPECT_LT(last * std::pow(0.135f, 1.f / 60), 1);
    float stopped = f.y();
    f.t.Frames(10);
    EXPECT_EQ(f.y(), stopped);
    f.ExpectWindowMatchesChildren();
}

TEST(OptimizedScrollRect, APressStopsAFlingEvenOnAButtonInACell) {
    ScrollFixture f;
    f.Refill(40);
    f.Drag(300, 5);
    f.t.Frames(5);
    ASSERT_GT(f.view->m_Velocity.y, 100);
    // A button over the whole cell at the viewport's centre.
    engine::GameObject* cell = nullptr;
    // Looks for the cell that spans y -20 to 20, so that the press at the view's centre surely
    // hits it. Its child number is the item minus the window's start.
    for (int i = f.view->itemTypeStart; i < f.view->itemTypeEnd && !cell; ++i) {
        auto box = f.view->GetBounds4Item(i);
        if (box.min().y <= -20 && box.max().y >= 20)
            cell = f.content->gameObject().children()[static_cast<size_t>(i - f.view->itemTypeStart)].get();
    }
    ASSERT_NE(cell, nullptr);
    auto* button = f.Box("Button", {0, 0}, {0, 0}, cell);
    button->rectTransform().Stretch();
    button->gameObject().AddComponent<engine::Button>();
    Input::Press({360, 640});
    f.t.Frames(1);
    // The button lies under the press, yet the view has to notice it too, or the fling would go on
    // beneath the finger.
    EXPECT_EQ(f.view->m_Velocity, (Vector2{0, 0}));
    float held = cell->transform().position().y;  // rows may still go at the start: the cell stays
    f.t.Frames(5);
    EXPECT_FLOAT_EQ(cell->transform().position().y, held);
}

TEST(OptimizedScrollRect, ClampedNeverOvershootsEitherEdge) {
    ScrollFixture f(6);
    f.view->m_MovementType = Movement::Clamped;
    f.Refill();
    f.Drag(-200, 4);
    EXPECT_FLOAT_EQ(f.y(), 0);
    // Up past the end (6 items are 750 units, the view shows 400), checked every frame.
    Input::Press({360, 640});
    f.t.Frames(1);
    for (int i = 1; i <= 40; ++i) {
        // Six items leave 750 - 400 = 350 units to scroll, yet ten moves of 200 ask for 2000.
        // After the release at 640 + 2000 the remaining frames check that inertia is held at the
        // edge as well.
        if (i <= 10) Input::Move({360, 640 + 200.f * static_cast<float>(i)});
        if (i == 11) Input::Release({360, 2640});
        f.t.Frames(1);
        EXPECT_LE(f.view->GetBounds().min().y, -200 + 1e-3) << "frame " << i;
    }
    EXPECT_EQ(f.view->itemTypeEnd, 6);
    EXPECT_NEAR(f.view->GetBounds().min().y, -200, 1e-3);
}

TEST(OptimizedScrollRect, AWheelStepAwayFromTheUserShowsWhatIsAbove) {
    ScrollFixture f;
    f.view->m_ScrollSensitivity = 40;
    f.Refill(20);
    Input::Move({360, 640});
    Input::Scroll(-1);  // towards the user: the content rises
    f.t.Frames(1);
    EXPECT_FLOAT_EQ(f.y(), 40);
    // Two steps of 40 take the content from 40 to -40. Item 19 then comes in above with its 150
    // units, so y reads 110 although the cells on screen moved by just 80.
    Input::Scroll(2);
    f.t.Frames(1);
    EXPECT_FLOAT_EQ(f.y(), -40 + f.Height(19));  // a row came in at the start and lifted it
    EXPECT_EQ(f.view->itemTypeStart, 19);
}

TEST(OptimizedScrollRect, TheNormalizedPositionRoundTripsOnCellsOfOneHeight) {
    ScrollFixture f;
    f.Height = [](int) { return 100.f; };
    f.Refill();
    for (float v : {0.5f, 0.25f, 1.f, 0.f, 0.731f}) {
        f.view->SetVerticalNormalizedPosition(v);
        f.t.Frames(1);
        EXPECT_NEAR(f.view->verticalNormalizedPosition(), v, 0.01) << v;
        f.ExpectWindowMatchesChildren();
    }
    f.view->SetVerticalNormalizedPosition(1);
    f.t.Frames(1);
    EXPECT_EQ(f.view->itemTypeEnd, 100);
    EXPECT_NEAR(f.view->GetBounds4Item(99).min().y, -200, 0.5);
}

TEST(OptimizedScrollRect, TheScrollBarShowsTheWindowsShareAndHidesWhenAllFits) {
    for (int total : {100, 2}) {
        SCOPED_TRACE(total);
        ScrollFixture f(total);
        auto* track = f.Box("Bar", {230, 0}, {20, 400});
        auto* handle = f.Box("Handle", {0, 0}, {0, 0}, &track->gameObject());
        auto* bar = track->gameObject().AddComponent<engine::Scrollbar>();
        bar->handleRect = &handle->rectTransform();
        bar->direction = engine::Scrollbar::Direction::TopToBottom;
        f.view->SetVerticalScrollbar(bar);
        f.view->m_VerticalScrollbarVisibility = OptimizedScrollRect::ScrollbarVisibility::AutoHide;
        f.Refill();
        f.t.Frames(1);
        int n = f.view->itemTypeEnd - f.view->itemTypeStart;
        float contentHeight = f.view->m_ContentBounds.size.y;
        // The expected size is the part of the loaded cells that fits the view, times the loaded
        // part of all items: four cells of 500 units together would give 400 / 500 x 4 / 100 =
        // 0.032. Two items are 250 units and fit whole, so 1.
        float want = total == 100 ? 400 / contentHeight * static_cast<float>(n) / 100 : 1;
        EXPECT_NEAR(bar->size(), want, 1e-4);
        EXPECT_EQ(track->gameObject().activeSelf(), total == 100);
        if (total == 100) {
            bar->SetValue(0.5f);  // the bar moves the list
            f.t.Frames(1);
            EXPECT_NEAR(f.view->verticalNormalizedPosition(), 0.5f, 0.05);
        }
    }
}

TEST(OptimizedScrollRect, AReversedListIsAnchoredAtTheEnd) {
    ScrollFixture f(10, 0, true);
    f.Refill();
    EXPECT_EQ(f.Items(), (std::vector<int>{7, 8, 9}));  // 150 + 100 + 150 fills 400 from the bottom
    f.t.Frames(1);
    EXPECT_NEAR(f.view->GetBounds4Item(9).min().y, -200, 1e-3);
    // A pull up past the end springs back down to it.
    f.Drag(100, 4);
    f.t.Frames(60);
    EXPECT_NEAR(f.view->GetBounds4Item(9).min().y, -200, 1);
    f.ExpectWindowMatchesChildren();
}

// ---- recycling ----

TEST(OptimizedScrollRect, WhileMovingNoRowIsDeletedAtAnEndTheWindowTouches) {
    struct Case {
        const char* what;
        bool atEnd;  // DeleteItemAtEnd, else DeleteItemAtStart
        int offset;  // the window's first item
        bool moving;
        bool deletes;
    };
    // 10 items of 100 in a view of 400: a refill at o holds o .. o + 3.
    const Case cases[] = {
        {"end, window in the first row, dragging", true, 0, true, false},
        {"end, window in the first row, still", true, 0, false, true},
        {"end, window past the first row, dragging", true, 1, true, true},
        {"start, window at the last item, dragging", false, 6, true, false},
        {"start, window at the one before the last, dragging", false, 5, true, false},
        {"start, window two before the last, dragging", false, 4, true, true},
        {"start, window at the last item, still", false, 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollFixture f(10);
        f.Height = [](int) { return 100.f; };
        f.Refill(c.offset);
        // Set by hand to stand for a drag in progress, which holds back deletion at an end the
        // window touches. With ten items, a window ending at 10 or 9 keeps its first row, while
        // one ending at 8 may lose it.
        f.view->m_Dragging = c.moving;
        int before = f.alive();
        float size = c.atEnd ? f.view->DeleteItemAtEnd() : f.view->DeleteItemAtStart();
        EXPECT_EQ(size > 0, c.deletes);
        EXPECT_EQ(f.alive(), before - (c.deletes ? 1 : 0));
        f.view->m_Dragging = false;
        f.ExpectWindowMatchesChildren();
    }
}

TEST(OptimizedScrollRect, OnAGridRowsAreDeletedToARowBoundaryAndAPartRowIsCompletedFirst) {
    ScrollFixture f(11, 3);
    f.Refill();
    EXPECT_EQ(f.view->itemTypeEnd, 11);  // rows 0-2, 3-5, 6-8 and the part row 9-10
    // The last row is the two cells 9 and 10, so the end goes from 11 to 9, a multiple of 3.
    // Taking a full three would leave the row before it broken.
    EXPECT_FLOAT_EQ(f.view->DeleteItemAtEnd(), 100);
    EXPECT_EQ(f.view->itemTypeEnd, 9) << "the part row alone";
    f.ExpectWindowMatchesChildren();

    ScrollFixture g(11, 3);
    g.Refill();
    g.view->totalCount = 20;
    // With 20 items the part row can be completed: item 11 alone is added, 11 to 12, and only the
    // next call adds a whole row, 12 to 15. The answer is still the row's height of 100.
    EXPECT_FLOAT_EQ(g.view->NewItemAtEnd(), 100);
    EXPECT_EQ(g.view->itemTypeEnd, 12) << "only the missing cell of the part row";
    g.view->NewItemAtEnd();
    EXPECT_EQ(g.view->itemTypeEnd, 15);
    g.ExpectWindowMatchesChildren();

    // A window that does not start on a row boundary is warned of.
    g.view->RefillCells(1);
    EXPECT_TRUE(g.t.log.Contains(engine::LogType::Warning,
                                 "Grid will become strange since we can't fill items in the first line"));
    g.view->RefillCellsFromEnd(0);  // from 20
    EXPECT_TRUE(g.t.log.Contains(engine::LogType::Warning,
                                 "Grid will become strange since we can't fill items in the last line"));
}

TEST(OptimizedScrollRect, ARowAddedAtTheStartLiftsTheContentAndBothRecordedPositions) {
    ScrollFixture f;
    f.Refill(5);
    // Marks that differ from 0 and from each other. Item 4 is 100 units high, so the content, the
    // previous position and the start position must all rise by 100, to 100, 130 and 170. Speed is
    // measured from the previous position and a drag from the start position, so a missed shift
    // would show as a jump.
    f.view->m_PrevPosition = {0, 30};
    f.view->m_ContentStartPosition = {0, 70};
    float size = f.view->NewItemAtStart();
    EXPECT_FLOAT_EQ(size, f.Height(4));
    EXPECT_FLOAT_EQ(f.y(), size);
    EXPECT_FLOAT_EQ(f.view->m_PrevPosition.y, 30 + size);
    EXPECT_FLOAT_EQ(f.view->m_ContentStartPosition.y, 70 + size);
    EXPECT_EQ(f.view->itemTypeStart, 4);

    // During a drag: the cell under the finger moves with it, rows coming in or not.
    ScrollFixture g;
    g.Refill(5);
    float top5 = g.view->GetBounds4Item(5).max().y;
    g.Drag(-130, 13, false);
    g.t.Frames(1);
    EXPECT_LT(g.view->itemTypeStart, 5);
    EXPECT_NEAR(g.view->GetBounds4Item(5).max().y, top5 - 130, 1e-3);
}

TEST(OptimizedScrollRect, TheThresholdIsOneAndAHalfRowsAndNeverShrinks) {
    ScrollFixture f;
    f.Height = [](int i) { return i == 0 ? 500.f : 100.f; };
    f.Refill();
    EXPECT_GE(f.view->threshold, 750);
    float t = f.view->threshold;
    // Item 0 sets the threshold to 1.5 x 500 = 750. Away from it the rows are 100 units and would
    // give 150 by themselves, so an unchanged value shows that the largest one is kept.
    f.view->SetVerticalNormalizedPosition(0.5f);
    f.Drag(400, 8);
    f.t.Frames(60);
    EXPECT_EQ(f.view->threshold, t);
}

TEST(OptimizedScrollRect, AViewWhoseTopIsNegativeDeletesAtTheStartSooner) {
    // The same content 200 units above the view's top, threshold 225 (1.5 x 150): a view whose
    // top is at -100 deletes (-150 < -100 + 200 - 225), one at +100 does not (150 > 75).
    for (float top : {-100.f, 100.f}) {
        SCOPED_TRACE(top);
        ScrollFixture f;
        f.Refill(20);
        ASSERT_FLOAT_EQ(f.view->threshold, 225);
        // The boxes are given as centre and size: for top -100 the view spans -500 to -100 and the
        // content -500 to 100.
        OptimizedScrollRect::Bounds viewBox{{0, top - 200}, {400, 400}};
        OptimizedScrollRect::Bounds contentBox{{0, top - 100},
                                               {400, 600}};  // top + 200 down to the view's bottom
        int before = f.view->itemTypeStart;
        f.view->UpdateItems(viewBox, contentBox);
        EXPECT_EQ(f.view->itemTypeStart > before, top < 0);
        f.ExpectWindowMatchesChildren();
    }
}

TEST(OptimizedScrollRect, ARefillFromTheEndPutsTheLastItemAtTheBottom) {
    ScrollFixture f(101);
    f.view->RefillCellsFromEnd();
    f.t.Frames(1);
    EXPECT_EQ(f.view->itemTypeEnd, 101);
    EXPECT_EQ(f.Items(), (std::vector<int>{97, 98, 99, 100}));  // 150 + 100 + 150 + 100 = 500
    // The content is 500 units high and the view 400, so it is raised by 100 to show its lower
    // end.
    EXPECT_FLOAT_EQ(f.y(), 100);
    EXPECT_NEAR(f.view->GetBounds4Item(100).min().y, -200, 1e-3);
    f.ExpectWindowMatchesChildren();
}

TEST(OptimizedScrollRect, RefreshingRefillsTheLiveCellsAndReleasesThoseBeyondTheCount) {
    ScrollFixture f;
    f.Refill();
    f.filledItems.clear();
    // Two of the four live cells are now past the count. RefreshCells refills 0 and 1 in place,
    // without new cells, and gives back 2 before 3, the reverse of the order in a full refill.
    f.view->totalCount = 2;
    f.view->RefreshCells();
    EXPECT_EQ(f.filledItems, (std::vector<int>{0, 1}));
    EXPECT_EQ(f.releasedItems, (std::vector<int>{2, 3}));
    EXPECT_EQ(f.view->itemTypeEnd, 2);
    f.ExpectWindowMatchesChildren();
}

TEST(OptimizedScrollRect, ScrollingToACellBringsItsTopToTheViewsTopOrWarns) {
    for (Movement type : {Movement::Elastic, Movement::Clamped}) {
        SCOPED_TRACE(static_cast<int>(type));
        ScrollFixture f;
        f.view->m_MovementType = type;
        f.Refill();
        // Index 100 is one past the last of 100 items, and at a speed of 0 the list would never
        // arrive. Each is refused with a warning, and the valid call that follows must still work.
        f.view->SrollToCell(100, 500);
        f.view->SrollToCell(5, 0);
        EXPECT_TRUE(f.t.log.Contains(engine::LogType::Warning, "invalid index 100"));
        EXPECT_TRUE(f.t.log.Contains(engine::LogType::Warning, "invalid speed 0"));
        f.view->SrollToCell(30, 3000);
        f.t.Frames(240);
        ASSERT_GE(30, f.view->itemTypeStart);
        ASSERT_LT(30, f.view->itemTypeEnd);
        EXPECT_NEAR(f.view->GetBounds4Item(30).max().y, 200, 1);
        EXPECT_EQ(f.view->m_Velocity, (Vector2{0, 0}));
        f.view->SrollToCell(2, 3000);  // and back
        f.t.Frames(240);
        EXPECT_NEAR(f.view->GetBounds4Item(2).max().y, 200, 1);
        f.ExpectWindowMatchesChildren();
    }
}

TEST(OptimizedScrollRect, ADragFrameOfNoTimeMeasuresNoSpeed) {
    ScrollFixture f;
    f.Refill(40);
    // With a step of 0, a speed worked out as distance over time would divide by zero, and the
    // resulting NaN would spread into the content's position.
    f.t.engine.SetFixedStep(0);
    f.Drag(200, 4, false);
    EXPECT_EQ(f.view->m_Velocity, (Vector2{0, 0}));
    EXPECT_FALSE(std::isnan(f.y()));
    EXPECT_FLOAT_EQ(engine::RubberDelta(50, 0), 0);
}

}  // namespace

namespace {

TEST(OptimizedScrollRect, AnAutoHidingBarThatExpandsTheViewportGivesItsWidthBackWhenAllFits) {
    for (int total : {100, 2}) {
        SCOPED_TRACE(total);
        // Here the view sits on the frame and the viewport is a child of its own, because the
        // viewport has to shrink while the frame keeps its 400.
        floe_test::UiFixture f;
        RectTransform* frame = f.Rect("Scroll", {0, 0}, {400, 400});
        auto* viewport = f.Box("Viewport", {0, 0}, {0, 0}, &frame->gameObject());
        viewport->rectTransform().Stretch();
        RectTransform* content = f.Rect("Content", {0, 0}, {0, 0}, &viewport->gameObject());
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        auto* v = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
        v->childControlWidth = v->childControlHeight = true;
        v->childForceExpandHeight = false;
        content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        auto* track = f.Box("Bar", {0, 0}, {20, 0}, &frame->gameObject());
        // The bar hangs on the frame's right edge over its full height. With 20 for the bar and 5
        // for the spacing, 400 - 25 = 375 is left for the viewport.
        track->rectTransform().SetAnchors({1, 0}, {1, 1});
        track->rectTransform().pivot = {1, 1};
        auto* bar = track->gameObject().AddComponent<engine::Scrollbar>();
        auto* view = frame->gameObject().AddComponent<OptimizedScrollRect>();
        view->m_Content = content;
        view->m_Viewport = &viewport->rectTransform();
        view->m_Horizontal = false;
        view->m_VerticalScrollbarSpacing = 5;
        view->m_VerticalScrollbarVisibility =
            OptimizedScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport;
        view->SetVerticalScrollbar(bar);
        view->totalCount = total;
        engine::GameObject* pool = engine::GameObject::Create("Pool").get();
        view->OnInstantiate = [&](int) {
            auto* rt = f.Rect("Cell", {0, 0}, {100, 100}, pool);
            rt->gameObject().AddComponent<engine::LayoutElement>()->preferredHeight = 100;
            return rt;
        };
        view->OnRelease = [&](RectTransform& cell) { cell.gameObject().SetParent(pool, false); };
        f.t.Frames(1);
        view->RefillCells();
        // Two frames, so that the change of width that follows from showing or hiding the bar has
        // been laid out.
        f.t.Frames(2);
        // Four rows of 100 fill the view exactly; with 96 more to come the bar still shows.
        EXPECT_FLOAT_EQ(viewport->rectTransform().rect().width, total == 100 ? 375 : 400);
        EXPECT_EQ(track->gameObject().activeSelf(), total == 100);
    }
}

}  // namespace
