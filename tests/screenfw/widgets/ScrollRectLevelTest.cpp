// The paged level grid: pages of rows of cells built once and reused, and the listener's indexes.
#include "screenfw/widgets/ScrollRectLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "screenfw/widgets/PagerFixture.h"

using OrvModule::ScrollRectLevel;

namespace {

// Builds a paged grid of level buttons and checks which objects exist, which are active and what
// the listener is told. The fixture registers a button template, puts the scroll rect, pager, grid
// and listener on one object and runs a frame. Tests then rebuild the grid in different sizes:
// objects no longer needed stay inactive in a pool for reuse, and the listener records its calls
// as strings for comparison.
class Filler : public engine::Component, public OrvModule::IScrollRectLevel {
  public:
    std::vector<std::string> calls;
    void OnUpdatePage(int page, engine::RectTransform* target) override {
        // The target is used unchecked, so the grid must pass a real page here; for a level, a
        // null target is recorded as "none".
        calls.push_back("page " + std::to_string(page) + " " + target->gameObject().name());
    }
    void OnUpdateLevel(int page, int level, engine::RectTransform* target) override {
        calls.push_back(std::to_string(page) + ":" + std::to_string(level) + (target ? "" : " none"));
    }
};

class LevelGridTest : public floe_test::PagerTest {
  protected:
    LevelGridTest() {
        // The template is looked up by name, so it is registered before the grid is given that
        // name.
        engine::Templates::Register("test/Level", [](engine::Transform* parent) {
            auto go = engine::GameObject::Create("LevelButton", parent);
            go->AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
            return go;
        });
        auto* view = Rect("Grid", {0, 0}, {600, 400});
        auto* content = Rect("Content", {0, 0}, {0, 0}, &view->gameObject());
        auto* sr = view->gameObject().AddComponent<engine::ScrollRect>();
        sr->content = content;
        snap = view->gameObject().AddComponent<OrvModule::HorizontalScrollRectSnap>();
        grid = view->gameObject().AddComponent<ScrollRectLevel>();
        grid->LevelTemplate("test/Level");
        filler = view->gameObject().AddComponent<Filler>();
        // The view listens to itself, as the recording component sits on the same object as the
        // grid.
        grid->EventListener(engine::Ref<engine::GameObject>(&view->gameObject()));
        Frames(1);
    }
    // The registry is static, so the entry would otherwise outlive this fixture.
    ~LevelGridTest() override { engine::Templates::Unregister("test/Level"); }

    // "Page 0 [Row 0 [Col 0 Col 1] ...]": active objects only.
    static std::string Shape(const engine::GameObject& o) {
        // Depth first: an object without listed children gives just its name, others add theirs in
        // brackets. Inactive objects are skipped, and so is the button in each cell.
        std::string s = o.name();
        std::string inner;
        for (auto& c : o.children())
            if (c->activeSelf() && c->name() != "Level") inner += (inner.empty() ? "" : " ") + Shape(*c);
        return inner.empty() ? s : s + " [" + inner + "]";
    }

    OrvModule::HorizontalScrollRectSnap* snap = nullptr;
    ScrollRectLevel* grid = nullptr;
    Filler* filler = nullptr;
};

TEST_F(LevelGridTest, ASmallerRebuildReusesTheObjectsAndLeavesTheRestInactive) {
    // The order is pages, columns, rows: three pages, each with 5 rows of 4 cells.
    grid->Rebuild(3, 4, 5);
    ASSERT_EQ(grid->pages().size(), 3u);
    const engine::GameObject& page0 = grid->pages()[0]->gameObject();
    EXPECT_EQ(page0.name(), "Page 0");
    EXPECT_EQ(grid->pages()[2]->gameObject().name(), "Page 2");
    ASSERT_EQ(page0.children().size(), 5u);
    for (auto& row : page0.children()) {
        ASSERT_EQ(row->children().size(), 4u);
        for (auto& cell : row->children()) {
            ASSERT_EQ(cell->children().size(), 1u);
            // The template made it as "LevelButton"; the grid renames it.
            EXPECT_EQ(cell->children()[0]->name(), "Level");
        }
    }
    EXPECT_EQ(page0.children()[4]->name(), "Row 4");
    EXPECT_EQ(page0.children()[4]->children()[3]->name(), "Col 3");
    EXPECT_EQ(grid->pages()[0]->size(), (engine::Vector2{600, 400}))
        << "no page template: the grid's own size";
    EXPECT_EQ(snap->items().size(), 3u) << "the pager was refreshed";
    const engine::GameObject* firstLevel = page0.children()[0]->children()[0]->children()[0].get();

    grid->Rebuild(3, 2, 2);
    // The pool holds every page built so far, while pages() lists those in use. The two differ
    // after the rebuild to one page below.
    ASSERT_EQ(grid->pagePool().size(), 3u) << "no new page";
    // Comparing addresses proves reuse; equal names would also fit a page that was destroyed and
    // built again.
    EXPECT_EQ(&grid->pages()[0]->gameObject(), &page0);
    EXPECT_EQ(page0.children()[0]->children()[0]->children()[0].get(), firstLevel);
    EXPECT_EQ(Shape(page0), "Page 0 [Row 0 [Col 0 Col 1] Row 1 [Col 0 Col 1]]");
    EXPECT_EQ(page0.children().size(), 5u) << "rows 2 to 4 stay, inactive";
    EXPECT_EQ(page0.children()[0]->children().size(), 4u) << "cells 2 and 3 stay, inactive";

    grid->Rebuild(1, 2, 2);
    EXPECT_EQ(grid->pages().size(), 1u);
    EXPECT_FALSE(grid->pagePool()[1]->gameObject().activeSelf());
}

TEST_F(LevelGridTest, NoColumnsOrRowsEmptiesTheGridAndNegativeCountsAreZero) {
    // A filled grid comes first, so that the first case has active pages to switch off.
    grid->Rebuild(2, 3, 1);
    ASSERT_EQ(grid->pages().size(), 2u);
    struct Case {
        int pages, cols, rows;
    };
    for (Case c : {Case{2, 0, 1}, Case{2, 3, 0}, Case{-2, -3, -1}}) {
        grid->Rebuild(c.pages, c.cols, c.rows);
        EXPECT_TRUE(grid->pages().empty());
        for (auto& page : grid->pagePool()) EXPECT_FALSE(page->gameObject().activeSelf());
    }
    // The last case passed -2, -3 and -1, so these zeros show that negative counts are clamped and
    // not stored.
    EXPECT_EQ(grid->PageCount(), 0);
    EXPECT_EQ(grid->Width(), 0);
    EXPECT_EQ(grid->Height(), 0);
    grid->Width(-5);
    EXPECT_EQ(grid->Width(), 0);
}

TEST_F(LevelGridTest, TheListenerSeesEveryCellAsKPlusWidthTimesJ) {
    // The list is not cleared beforehand: the rebuild itself makes these calls, each page before
    // its cells. With width 3, column 2 of row 1 is 2 + 3 * 1 = 5.
    grid->Rebuild(2, 3, 2);
    std::vector<std::string> expected;
    for (int page = 0; page < 2; ++page) {
        expected.push_back("page " + std::to_string(page) + " Page " + std::to_string(page));
        for (int level : {0, 1, 2, 3, 4, 5})
            expected.push_back(std::to_string(page) + ":" + std::to_string(level));
    }
    EXPECT_EQ(filler->calls, expected);
    // After shrinking, the inactive cells are still handed over, numbered by the new width.
    grid->Rebuild(1, 3, 2);
    grid->Rebuild(1, 2, 1);
    filler->calls.clear();
    // The width is now 2 but each pooled row still has 3 cells. Row 0 gives 0, 1, 2 and row 1
    // gives 2, 3, 4, so 2 comes twice: first for an inactive cell of row 0, then for the start of
    // row 1.
    grid->UpdateLevels();
    EXPECT_EQ(filler->calls,
              (std::vector<std::string>{"page 0 Page 0", "0:0", "0:1", "0:2", "0:2", "0:3", "0:4"}));
}

}  // namespace
