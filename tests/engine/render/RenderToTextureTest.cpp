// One camera drawn into a texture through the offscreen renderer, the culling mask that draws
// nothing, and the full-screen veil over everything else.
#include <gtest/gtest.h>

#include "engine/core/SystemInfo.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderFixture.h"

namespace {

using floe_test::RenderFixture;

uint32_t Rgb(uint32_t argb) {
    return argb & 0x00FFFFFFu;
}

TEST(RenderToTexture, DrawsOneCameraIntoATextureOfItsOwnSize) {
    RenderFixture f;
    f.AddSprite("Red", "red", {0, 0, 0});
    f.AddSprite("Green", "green", {100, 0, 0});
    // A second camera looks at the green square only.
    auto side = engine::GameObject::Create("Side");
    side->transform().SetPosition({100, 0, -10});
    auto* cam = side->AddComponent<engine::Camera>();
    cam->isMain = false;
    cam->orthographicSize = 1;
    cam->backgroundColor = engine::Color::blue;

    auto& rs = f.t.engine.System<engine::RenderSystem>();
    engine::TexturePtr tex = rs.RenderToTexture(*cam, 64, 32);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 32);
    EXPECT_EQ(Rgb(tex->GetPixel(32, 16)), 0x00FF00u);  // the green square fills the middle
    EXPECT_EQ(Rgb(tex->GetPixel(1, 16)), 0x0000FFu);   // 2 units high, 4 wide: blue at the sides

    cam->cullingMask = 0;
    engine::TexturePtr empty = rs.RenderToTexture(*cam, 8, 8);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Rgb(empty->GetPixel(4, 4)), 0x0000FFu);
    EXPECT_EQ(rs.RenderToTexture(*cam, 0, 8), nullptr);
    EXPECT_NE(engine::SystemInfo::graphicsDeviceName(), "");
}

TEST(RenderToTexture, TheVeilCoversTheViewAboveEverything) {
    RenderFixture f;
    f.AddSprite("Red", "red", {0, 0, 0}, "Particle", 100);
    auto& rs = f.t.engine.System<engine::RenderSystem>();
    rs.SetVeil(engine::Color{0, 0, 0, 0.5f});
    f.t.Frames(1);
    const auto& list = rs.drawList();
    ASSERT_FALSE(list.items.empty());
    const auto& veil = list.items.back();
    EXPECT_EQ(veil.objectName, engine::RenderSystem::kVeilName);
    EXPECT_FLOAT_EQ(veil.quad[0].x, -2.5f);
    EXPECT_FLOAT_EQ(veil.quad[2].y, 5.f);
    EXPECT_FLOAT_EQ(veil.color.a, 0.5f);

    rs.SetVeil(engine::Color{0, 0, 0, 0});
    f.t.Frames(1);
    EXPECT_EQ(rs.drawList().Find(engine::RenderSystem::kVeilName), nullptr);
}

}  // namespace
