// What the UI hands the backends: clips and masks kept in the draw list, and the pixels the
// software renderer makes of plain rects, clips and text.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

using engine::Color;

namespace {

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// 720x1280: canvas (x, y) from the centre is pixel (360 + x, 640 - y).
struct Pixels : floe_test::UiFixture {
    std::unique_ptr<engine::SdlRenderBackend> backend = engine::SdlRenderBackend::CreateOffscreen(720, 1280);
    void Render() { backend->Draw(Draw()); }
    uint32_t At(float x, float y) { return backend->PixelAt(static_cast<int>(360 + x), static_cast<int>(640 - y)); }
};

TEST(UiDraw, APlainRectBlendsItsAlphaAndARectMaskCutsWhatIsBelowIt) {
    Pixels p;
    p.Box("back", {0, 0}, {720, 1280}, nullptr, Color::red);
    p.Box("shade", {-200, 0}, {200, 200}, nullptr, {0, 0, 0, 0.5f});
    auto* clip = p.Rect("clip", {200, 0}, {100, 100});
    clip->gameObject().AddComponent<engine::RectMask2D>();
    p.Box("wide", {0, 0}, {300, 300}, &clip->gameObject(), Color::white);
    p.Render();
    EXPECT_TRUE(Near(p.At(-200, 0), 0xFF800000));  // half black over red
    EXPECT_TRUE(Near(p.At(200, 0), 0xFFFFFFFF));   // inside the clip
    EXPECT_TRUE(Near(p.At(200, 120), 0xFFFF0000));  // the wide box, outside the clip

    const engine::DrawItem* wide = p.Draw().Find("wide");
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->clipped);
    EXPECT_NEAR(wide->clip.x, 1.5f, 1e-4);  // world: canvas 150..250 at 0.01 per unit
    EXPECT_NEAR(wide->clip.width, 1, 1e-4);
    EXPECT_FALSE(p.Draw().Visible(*wide, {2.f, 1.2f}));
    EXPECT_EQ(p.Draw().TopmostAt({2.f, 1.2f})->objectName, "back");
}

TEST(UiDraw, AMaskLinksOnlyTheGraphicsBelowItToItsImagesShape) {
    Pixels p;
    p.Box("back", {0, 0}, {720, 1280}, nullptr, Color::red);
    auto* window = p.Box("window", {0, 0}, {200, 200}, nullptr, Color::blue);
    window->gameObject().AddComponent<engine::Mask>()->showMaskGraphic = false;
    p.Box("inside", {0, 0}, {400, 400}, &window->gameObject(), Color::green);
    p.Box("beside", {0, 300}, {100, 100}, nullptr, Color::white);  // not below the mask
    const engine::DrawList& list = p.Draw();
    EXPECT_EQ(list.Find("window"), nullptr);  // the mask's own graphic is hidden
    ASSERT_EQ(list.masks.size(), 1u);
    const engine::DrawItem* inside = list.Find("inside");
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->masks, (std::vector<int>{0}));
    EXPECT_TRUE(list.Find("beside")->masks.empty());
    EXPECT_EQ(list.TopmostAt({0.5f, 0.5f})->objectName, "inside");
    EXPECT_EQ(list.TopmostAt({1.5f, 1.5f})->objectName, "back");
    p.Render();
    EXPECT_TRUE(Near(p.At(50, 50), 0xFF00FF00));
    EXPECT_TRUE(Near(p.At(150, 150), 0xFFFF0000));
}

TEST(UiDraw, TextIsDrawnInItsColourAtItsOnScreenSize) {
    Pixels p;
    p.Box("back", {0, 0}, {720, 1280}, nullptr, Color::black);
    auto* rt = p.Rect("label", {0, 0}, {600, 100});
    auto* text = rt->gameObject().AddComponent<engine::Text>();
    text->text = "MMMM";
    text->fontSize = 80;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetColor({1, 1, 0, 1});
    p.Render();
    // Somewhere on the strokes of the line is pure yellow; above the line, none.
    int yellow = 0;
    for (int x = -150; x < 150; x += 2)
        if (Near(p.At(static_cast<float>(x), 0), 0xFFFFFF00)) ++yellow;
    EXPECT_GT(yellow, 10);
    EXPECT_TRUE(Near(p.At(0, 60), 0xFF000000));
}

}  // namespace
