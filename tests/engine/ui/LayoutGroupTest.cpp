/*
 * Builds small trees of rects, runs a layout pass and compares where the children end up and how
 * large the groups become. It covers rows, columns, grids, size fitters, the choice between
 * competing layout elements, and the order of calls within a pass. Group settings are plain
 * fields, so they are written before Layout is called, and the results are read from the rects
 * afterwards. Child positions go through EdgesInGroup, which turns pivot-based coordinates into
 * distances from the group's top left. Two small components, Asks and Hooks, stand in for a layout
 * element and a layout controller.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiFixture.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

// Left and top edges of a child measured from its group's left and top edges.
Vector2 EdgesInGroup(const RectTransform& group, const RectTransform& child) {
    // Both rects are relative to their own pivots, and the child's local position links the two,
    // so the child must sit directly under the group. The top is measured downwards. For a centred
    // 400 x 100 group and a 50 x 30 child at (-165, 25), left is -165 - 25 + 200 = 10 and top is
    // 50 - (25 - 15 + 30) = 10.
    engine::Rect g = group.rect(), c = child.rect();
    engine::Vector3 p = child.transform().localPosition();
    return {p.x + c.x - g.x, (g.y + g.height) - (p.y + c.y + c.height)};
}

TEST(LayoutGroup, ChildrenAreLaidOutByPaddingSpacingAlignmentControlAndExpand) {
    struct Case {
        const char* what;
        bool vertical;
        engine::TextAnchor alignment;
        bool controlW, controlH, expandW, expandH;
        std::vector<Vector2> edges;  // left, top of each child
        std::vector<Vector2> sizes;
    };
    using A = engine::TextAnchor;
    const std::vector<Vector2> small(3, Vector2{50, 30});
    // Padding leaves 380 x 80 inside the 400 x 100 group. Three children and two gaps take 170, so
    // a centred row starts at 10 + (380 - 170) / 2 = 115. Expanded cells are (380 - 20) / 3 = 120
    // wide, 130 apart, and a 50 wide child centred in one moves in by 35. The column needs 3 * 30
    // + 20 = 110 of the 80 available; aligned low, it sticks out 30 at the top and starts at 10 -
    // 30 = -20.
    const Case cases[] = {
        {"row, upper left", false, A::UpperLeft, false, false, false, false, {{10, 10}, {70, 10}, {130, 10}}, small},
        {"row, middle centre", false, A::MiddleCenter, false, false, false, false,
         {{115, 35}, {175, 35}, {235, 35}}, small},
        {"row, expanded cells", false, A::UpperLeft, false, false, true, false, {{10, 10}, {140, 10}, {270, 10}},
         small},
        {"row, expanded cells, centred", false, A::MiddleCenter, false, false, true, false,
         {{45, 35}, {175, 35}, {305, 35}}, small},
        {"row, sizes controlled and expanded", false, A::UpperLeft, true, true, true, true,
         {{10, 10}, {140, 10}, {270, 10}}, std::vector<Vector2>(3, Vector2{120, 80})},
        {"column, upper centre", true, A::UpperCenter, false, false, false, false, {{175, 10}, {175, 50}, {175, 90}},
         small},
        {"column overflowing, lower right", true, A::LowerRight, false, false, false, false, {{340, -20}, {340, 20}, {340, 60}},
         small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        floe_test::UiFixture f;
        RectTransform* group = f.Rect("group", {0, 0}, {400, 100});
        // The two branches have unrelated pointer types, so one is cast to the shared base and the
        // other then converts to it by itself.
        engine::LayoutGroup* g = c.vertical
                                     ? static_cast<engine::LayoutGroup*>(
                                           group->gameObject().AddComponent<engine::VerticalLayoutGroup>())
                                     : group->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        g->padding = {10, 10, 10, 10};
        g->spacing = 10;
        g->childAlignment = c.alignment;
        g->childControlWidth = c.controlW;
        g->childControlHeight = c.controlH;
        g->childForceExpandWidth = c.expandW;
        g->childForceExpandHeight = c.expandH;
        std::vector<RectTransform*> kids;
        for (const char* name : {"a", "b", "c"}) kids.push_back(f.Rect(name, {0, 0}, {50, 30}, &group->gameObject()));
        // An inactive child must take neither a slot nor a gap. If it counted, the centred row
        // would start at 85 instead of 115.
        f.Rect("hidden", {0, 0}, {50, 30}, &group->gameObject())->gameObject().SetActive(false);
        f.Layout();
        for (size_t i = 0; i < kids.size(); ++i) {
            Vector2 e = EdgesInGroup(*group, *kids[i]);
            EXPECT_NEAR(e.x, c.edges[i].x, 1e-3) << i;
            EXPECT_NEAR(e.y, c.edges[i].y, 1e-3) << i;
            EXPECT_NEAR(kids[i]->size().x, c.sizes[i].x, 1e-3) << i;
            EXPECT_NEAR(kids[i]->size().y, c.sizes[i].y, 1e-3) << i;
        }
    }
}

TEST(LayoutGroup, AContentSizeFitterGrowsAColumnToItsRowsInTheSamePass) {
    floe_test::UiFixture f;
    RectTransform* list = f.Rect("list", {0, 0}, {0, 10});
    // Anchored along the parent's top edge with the pivot there as well, the list takes the
    // parent's width and grows downwards.
    list->SetAnchors({0, 1}, {1, 1});
    list->pivot = {0.5f, 1};
    auto* column = list->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // The last two values are top and bottom: they add 20 to the height, and the first row starts
    // at 10.
    column->padding = {0, 0, 10, 10};
    column->spacing = 10;
    column->childControlWidth = true;
    column->childForceExpandHeight = false;
    list->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 20; ++i) rows.push_back(f.Rect("row" + std::to_string(i), {0, 0}, {10, 30}, &list->gameObject()));
    f.Layout();
    // That is 600 of rows, 190 of gaps and 20 of padding, 810 in all. The starting height of 10
    // must be replaced within the single Layout call.
    EXPECT_NEAR(list->size().y, 20 * 30 + 19 * 10 + 20, 1e-3);
    EXPECT_NEAR(rows[0]->size().x, 720, 1e-3);  // the list spans the canvas; rows fill it
    // Rows are 40 apart, so the last one starts at 770 and ends at 800, which leaves the bottom
    // padding of 10.
    EXPECT_NEAR(EdgesInGroup(*list, *rows[19]).y, 10 + 19 * 40, 1e-3);
}

TEST(LayoutGroup, AMinimumSizeFitterTakesTheRowsUncontrolledChildrenWhole) {
    floe_test::UiFixture f;
    RectTransform* row = f.Rect("row", {0, 0}, {10, 100});
    auto* group = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    // The first two values are the horizontal padding, unequal so that dropping or doubling either
    // one shows in the sum.
    group->padding = {150, 120, 0, 0};
    group->spacing = 20;
    group->childControlWidth = false;
    row->gameObject().AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::MinSize;
    for (float w : {300.f, 200.f, 100.f}) f.Rect("item", {0, 0}, {w, 50}, &row->gameObject());
    f.Layout();
    // The children's own widths count in full while the group does not control them: 910 in all.
    EXPECT_NEAR(row->size().x, 150 + 300 + 20 + 200 + 20 + 100 + 120, 1e-3);
    // Controlled children count their layout element's minimum, none without one.
    group->childControlWidth = true;
    f.Layout();
    // The children now count as zero wide, yet the two gaps between them remain, so the row
    // shrinks from 910 to 310.
    EXPECT_NEAR(row->size().x, 150 + 20 + 20 + 120, 1e-3);
}

}  // namespace

TEST(GridLayoutGroup, CellsFillRowsByTheConstraintAndTheGroupReportsItsPreferredSize) {
    struct Case {
        const char* what;
        engine::GridLayoutGroup::Constraint constraint;
        int count;
        float width;
        std::vector<Vector2> edges;  // left, top of children 0, 1, 2, 4
        Vector2 preferred;
    };
    using C = engine::GridLayoutGroup::Constraint;
    // Cells are 110 apart across and 60 down. Five children in two rows need three columns, so the
    // first two cases agree. At a width of 300 the inside is 290: two cells take 210 and three
    // would take 320, so child 4 lands in the third row at 5 + 2 * 60 = 125. The flexible grid
    // still reports 330 x 120, the size of three columns by two rows, not of the layout in use.
    const Case cases[] = {
        {"three columns", C::FixedColumnCount, 3, 400, {{5, 5}, {115, 5}, {225, 5}, {115, 65}}, {330, 120}},
        {"two rows", C::FixedRowCount, 2, 400, {{5, 5}, {115, 5}, {225, 5}, {115, 65}}, {330, 120}},
        {"flexible, two fit in 300", C::Flexible, 0, 300, {{5, 5}, {115, 5}, {5, 65}, {5, 125}}, {330, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        floe_test::UiFixture f;
        RectTransform* group = f.Rect("grid", {0, 0}, {c.width, 300});
        auto* g = group->gameObject().AddComponent<engine::GridLayoutGroup>();
        g->padding = {5, 5, 5, 5};
        g->cellSize = {100, 50};
        g->spacing = {10, 10};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i) cells.push_back(f.Rect("cell" + std::to_string(i), {0, 0}, {20, 20}, &group->gameObject()));
        f.Layout();
        // Child 4 shows where a later row starts; child 3 is left out here and has its size
        // checked below.
        const int probe[] = {0, 1, 2, 4};
        for (int k = 0; k < 4; ++k) {
            Vector2 e = EdgesInGroup(*group, *cells[static_cast<size_t>(probe[k])]);
            EXPECT_NEAR(e.x, c.edges[static_cast<size_t>(k)].x, 1e-3) << "child " << probe[k];
            EXPECT_NEAR(e.y, c.edges[static_cast<size_t>(k)].y, 1e-3) << "child " << probe[k];
        }
        // The cell was created at 20 x 20, so the grid sets the size of its children as well as
        // their place.
        EXPECT_EQ(cells[3]->size(), (Vector2{100, 50}));
        // Axis 0 is the width, 10 + 3 * 100 + 2 * 10 = 330; axis 1 is the height, 10 + 2 * 50 + 10
        // = 120.
        EXPECT_NEAR(g->PreferredSize(0), c.preferred.x, 1e-3);
        EXPECT_NEAR(g->PreferredSize(1), c.preferred.y, 1e-3);
    }
}

// A component that reports its own preferred height, at a priority.
class Asks : public engine::Component, public engine::ILayoutElement {
  public:
    Asks(float height, int priority) : height_(height), priority_(priority) {}
    // A negative height means that the component has no opinion and is passed over, whatever its
    // priority.
    float LayoutPreferredHeight() const override { return height_; }
    int LayoutPriority() const override { return priority_; }
    uint32_t roles() const override { return engine::ComponentRole::LayoutElement; }

  private:
    float height_;
    int priority_;
};

TEST(LayoutElement, ThePreferredHeightIsTheHighestPriorityElementWithASayElseTheRectsOwn) {
    floe_test::UiFixture f;
    RectTransform* cell = f.Rect("cell", {0, 0}, {100, 40});
    EXPECT_FLOAT_EQ(engine::PreferredHeight(*cell), 40);
    auto* e = cell->gameObject().AddComponent<engine::LayoutElement>();
    e->preferredHeight = 180;
    EXPECT_FLOAT_EQ(engine::PreferredHeight(*cell), 180);
    // Priority 5 is the highest on this object, but with -1 it must not hide the 180 below it.
    cell->gameObject().AddComponent<Asks>(-1.f, 5);  // no say
    EXPECT_FLOAT_EQ(engine::PreferredHeight(*cell), 180);
    cell->gameObject().AddComponent<Asks>(260.f, 2);
    EXPECT_FLOAT_EQ(engine::PreferredHeight(*cell), 260);
    // Added last but with a lower priority than the 260, so the order of adding must not decide.
    cell->gameObject().AddComponent<Asks>(90.f, 0);
    EXPECT_FLOAT_EQ(engine::PreferredHeight(*cell), 260);
}

// Writes what the layout pass tells it into a journal.
class Hooks : public engine::Component, public engine::ILayoutController, public engine::CanvasElement {
  public:
    explicit Hooks(std::vector<std::string>* journal) : journal_(journal) {}
    // Registration follows the enabled state, so a disabled component gets no more rebuild calls.
    // The SetLayout calls need no registration here.
    void OnEnable() override { engine::Engine::Get().System<engine::UiSystem>().RegisterForRebuild(this); }
    void OnDisable() override { engine::Engine::Get().System<engine::UiSystem>().UnregisterForRebuild(this); }
    void Rebuild(engine::CanvasUpdate phase) override {
        journal_->push_back(phase == engine::CanvasUpdate::PreLayout ? "pre" : "post");
        // Were this call to start a pass of its own, the journal would hold extra entries or the
        // rebuild would recurse.
        engine::Canvas::ForceUpdateCanvases();  // a nested rebuild does nothing
    }
    void SetLayoutHorizontal() override { journal_->push_back("x"); }
    void SetLayoutVertical() override { journal_->push_back("y"); }
    uint32_t roles() const override { return engine::ComponentRole::LayoutController; }

  private:
    // Borrowed from the test, so the vector must be alive whenever a pass can run.
    std::vector<std::string>* journal_;
};

TEST(UiSystem, AForcedRebuildRunsThePreLayoutHooksTheControllersXThenYAndThePostLayoutHooks) {
    floe_test::UiFixture f;
    std::vector<std::string> journal;
    RectTransform* rect = f.Rect("hooked", {0, 0}, {100, 100});
    auto* hooks = rect->gameObject().AddComponent<Hooks>(&journal);
    f.Layout();
    EXPECT_EQ(journal, (std::vector<std::string>{"pre", "x", "y", "post"}));
    journal.clear();
    // Disabling has to silence both routes at once: the rebuild hooks, through OnDisable, and the
    // x and y controller calls.
    hooks->SetEnabled(false);
    f.Layout();
    EXPECT_TRUE(journal.empty());
}
