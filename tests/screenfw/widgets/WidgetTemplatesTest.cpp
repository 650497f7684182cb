// The widget templates as the showcase places them, drawn offscreen: the tile-sliced panel's
// quads, the expanded sprite, the three bars, the chain-popped grid and the colour button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Templates.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/toolkit/SlicedSprite.h"
#include "screenfw/KitFixture.h"
#include "screenfw/director/MessageBlock.h"
#include "screenfw/spritekit/SpriteProgress.h"
#include "screenfw/widgets/WidgetTemplates.h"

namespace {

class WidgetTemplatesTest : public floe_test::KitTest {};

TEST_F(WidgetTemplatesTest, TheShowcaseDrawsEveryWidget) {
    engine::GameObject::DestroyImmediate(root);  // the showcase brings its own camera
    WidgetTemplates::BuildShowcase();
    // The grid's buttons pop in one after another, so frames have to pass before the draw list is
    // searched for all twelve.
    Frames(60);
    const auto& list = Engine().System<engine::RenderSystem>().drawList();
    const auto* panel = list.Find("TileSlicedPanel");
    ASSERT_NE(panel, nullptr);
    // Four vertices a quad: 5 x 3 quads make 60. The five columns are two borders, two whole tiles
    // and the half one.
    EXPECT_EQ(panel->vertices.size(), 60u);  // 2.5 middle tiles: 5 x 3 quads
    const auto* expand = list.Find("SpriteExpand");
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->vertices.size(), 16u);
    auto fills = list.FindAll("Fill");
    // Asserted, since the loop below writes into an array of three.
    ASSERT_EQ(fills.size(), 3u);
    float widths[3];
    for (int i = 0; i < 3; ++i) {
        auto b = fills[static_cast<size_t>(i)]->bounds();
        widths[i] = b.size.x;
    }
    // Sorted by width, the checks need not know the order in which the bars are drawn: first the
    // empty one, then one half as wide as the last.
    std::sort(widths, widths + 3);
    EXPECT_NEAR(widths[0], 0, 1e-5f);  // 0 of 0..10: cut to nothing
    EXPECT_NEAR(widths[1] * 2, widths[2], 1e-4f);
    for (int i = 1; i <= 12; ++i) EXPECT_NE(list.Find("Button" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(list.Find("ColorButton"), nullptr);

    // The picture itself, for a look: FLOE_SCREENSHOT_DIR keeps it.
    const char* keep = std::getenv("FLOE_SCREENSHOT_DIR");
    // Without the variable the picture goes into the test's own folder.
    std::filesystem::path out = (keep ? std::filesystem::path(keep) : dir.Path()) / "widgets.png";
    EXPECT_TRUE(Engine().System<engine::RenderSystem>().SaveScreenshot(out.string()));
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST_F(WidgetTemplatesTest, TheMessageBlockCoversTheViewWithItsText) {
    // Here too the fixture's root would leave a second camera beside the showcase's.
    engine::GameObject::DestroyImmediate(root);
    WidgetTemplates::BuildShowcase();
    auto block = engine::Templates::Instantiate("widgets/MessageBlock");
    ASSERT_TRUE(block);
    auto* mb = block->GetComponent<OrvModule::SceneDirector::MessageBlock>();
    mb->Text("Loading...");
    mb->Show(engine::Camera::main());
    Frames(30);
    const auto& list = Engine().System<engine::RenderSystem>().drawList();
    const auto* plane = list.Find("plane");
    ASSERT_NE(plane, nullptr);
    // Half transparent, so the showcase still shows through.
    EXPECT_NEAR(plane->color.a, 0.5f, 1e-4f);
    engine::Bounds b = plane->bounds();
    // The plane fills the whole view: 640 x 960 px at 100 px a unit are 6.4 x 9.6 units.
    EXPECT_NEAR(b.size.x, 6.4f, 1e-3f);
    EXPECT_NEAR(b.size.y, 9.6f, 1e-3f);
    // A higher index is drawn later and so lies on top.
    EXPECT_GT(list.IndexOf("message"), list.IndexOf("ColorButton"));  // over the screen's widgets
    const char* keep = std::getenv("FLOE_SCREENSHOT_DIR");
    std::filesystem::path out = (keep ? std::filesystem::path(keep) : dir.Path()) / "messageblock.png";
    EXPECT_TRUE(Engine().System<engine::RenderSystem>().SaveScreenshot(out.string()));
}

}  // namespace
