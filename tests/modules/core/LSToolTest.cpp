/*
 * Checks the colour, texture and screen helpers of the core LSTool by reading back single pixels
 * and values. Pixels are 32-bit numbers with alpha in the top byte, then red, green and blue, and
 * row 0 is the top row.
 */
#include "modules/core/LSTool.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "support/Services.h"

namespace {

using OrvModule::Core::Color32;
using CoreTool = OrvModule::Core::LSTool;

class CoreLSToolTest : public support::ServicesTest {};

TEST_F(CoreLSToolTest, ColoursAsArgbNumbers) {
    Color32 c{0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(CoreTool::ColorToUInt(c), 0x44112233u);
    EXPECT_EQ(CoreTool::UIntToColor(0x44112233u), c);
}

TEST_F(CoreLSToolTest, DummyTextureIsOneColour) {
    auto t = CoreTool::CreateDummyTexture(3, 2, engine::Color::red);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixel(2, 1), 0xFFFF0000u);
    engine::Screen::SetResolution(1080, 1920);
    EXPECT_EQ(CoreTool::GetScreenPixelSize(), (engine::Vector2{1080, 1920}));
}

TEST_F(CoreLSToolTest, MergeFillsCellsFromTheTopRowDown) {
    auto target = engine::Texture::Solid("target", 4, 4, 0xFFFFFFFF);
    auto red = engine::Texture::Solid("red", 8, 8, 0xFFFF0000);
    auto green = engine::Texture::Solid("green", 1, 1, 0xFF00FF00);
    auto blue = engine::Texture::Solid("blue", 2, 2, 0xFF0000FF);
    // A 2 by 2 grid on the 4 by 4 target gives cells of 2 by 2 pixels. Each source is scaled to
    // its cell, so the 1 by 1 green texture still reaches pixel (3, 1).
    CoreTool::MergeTexture2D(target, {red, green, blue}, 2, 2);
    // Top row: red, green; bottom row: blue, then uncovered (cleared).
    EXPECT_EQ(target->GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(target->GetPixel(3, 1), 0xFF00FF00u);
    EXPECT_EQ(target->GetPixel(1, 3), 0xFF0000FFu);
    EXPECT_EQ(target->GetPixel(3, 3), 0u);

    CoreTool::MergeTexture2D(target, {red}, 0, 2);  // no cells: reported, nothing changes
    EXPECT_EQ(target->GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_LSTool.MergeTexture2D_:_empty_grid"));
}

TEST_F(CoreLSToolTest, NonTransparentKeepsColours) {
    auto t = std::make_shared<engine::Texture>("t", 2, 1, std::vector<uint32_t>{0x00123456, 0x7F000000});
    CoreTool::ConvertToNonTransparent(t);
    // Alpha is forced to FF and the lower 24 bits stay: 00123456 becomes FF123456.
    EXPECT_EQ(t->GetPixel(0, 0), 0xFF123456u);
    EXPECT_EQ(t->GetPixel(1, 0), 0xFF000000u);
}

}  // namespace
