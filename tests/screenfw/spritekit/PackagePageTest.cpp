// A page of level buttons laid out as a centred grid, and the binding of a value to a text.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/TextMesh.h"
#include "screenfw/spritekit/PackagePage.h"
#include "screenfw/spritekit/TextWrap.h"
#include "support/TestEngine.h"

namespace {

// Lays out a page of level buttons from a registered template and checks cell positions and the
// reuse of levels by a second Reset, then checks when TextWrap writes to its text mesh. The
// fixture registers a bare object under the path that the page views name, so this has to happen
// before Reset creates levels.
struct PackagePageTest : ::testing::Test {
    floe_test::TestEngine t;
    PackagePageTest() {
        engine::Templates::Register("test/level", [](engine::Transform* parent) {
            return engine::GameObject::Create("Level", parent);
        });
    }
    // The registry is static and outlives the fixture, so the entry is taken out again for the
    // tests that follow.
    ~PackagePageTest() override { engine::Templates::Unregister("test/level"); }
};

TEST_F(PackagePageTest, ThreeByTwoCellsAroundTheCentre) {
    auto* page = engine::GameObject::Create("Page")->AddComponent<PackagePage>();
    UIScrollPage view{3, 2, {10, 10}, {100, 100}, {0, 0}, "test/level"};
    page->Reset(view);
    ASSERT_EQ(page->levels.size(), 6u);
    // Cell and gap add up to a pitch of 110. Three columns stand at -110, 0 and 110, and two rows
    // at half a pitch either side of zero, the first row on top.
    const float xs[3] = {-110, 0, 110}, ys[2] = {55, -55};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            // Levels are stored row by row: column 1 of row 1 is item 1 + 3 * 1 = 4, expected at
            // (0, -55).
            engine::Vector3 p = page->Item(static_cast<size_t>(j + 3 * i))->transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, xs[j]);
            EXPECT_FLOAT_EQ(p.y, ys[i]);
            EXPECT_FLOAT_EQ(p.z, -1);
        }
    // Six levels end at index 5, so 6 is the first index out of range and gives null.
    EXPECT_EQ(page->Item(6), nullptr);

    // Fewer cells later: the surplus stays where it was.
    page->levels[5]->transform().SetLocalPosition({7, 7, 7});
    // Four cells use levels 0 to 3. Two columns put the first at -110 / 2 = -55.
    page->Reset(UIScrollPage{2, 2, {10, 10}, {100, 100}, {0, 0}, "test/level"});
    EXPECT_EQ(page->levels.size(), 6u);
    EXPECT_EQ(page->levels[5]->transform().localPosition(), (engine::Vector3{7, 7, 7}));
    EXPECT_FLOAT_EQ(page->levels[0]->transform().localPosition().x, -55);
}

TEST(TextWrap, AssigningTheSameValueChangesNothing) {
    floe_test::TestEngine t;
    auto* mesh = engine::GameObject::Create("Score")->AddComponent<engine::TextMesh>();
    TextWrap<int> score(mesh, 5, "{0}");
    EXPECT_EQ(mesh->text, "5");
    // Changing the mesh behind the wrapper's back makes a needless write visible: it would turn
    // the text back into "5".
    mesh->text = "edited";
    score.Value(5);
    EXPECT_EQ(mesh->text, "edited");
    score.Value(7);
    EXPECT_EQ(mesh->text, "7");
    score.SetCustomConverter([](const int& v) { return "x" + std::to_string(v); });
    score.Value(8);
    EXPECT_EQ(mesh->text, "x8");
    score.setValue(8);  // no comparison, no converter
    EXPECT_EQ(mesh->text, "8");
}

}  // namespace
