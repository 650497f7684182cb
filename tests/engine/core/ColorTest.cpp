/*
 * Tests how a colour is read from hex text, packed into 32 bits and blended. Channels are floats,
 * nominally 0 to 1, and each becomes one byte when packed. Blending may leave that range, so the
 * packing step has to cope with such values.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Color;

TEST(Color, FromHexReadsSixAndEightDigits) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // Several bad texts have a valid length, such as "+F0000" and "0x00FF": a general number
    // parser would take the sign or prefix, so each character must be a hex digit.
    const Case cases[] = {
        {"FF0000", Color::red},      {"#00ff00", Color::green},
        {"0000FFff", Color::blue},   {"#FFFFFF00", Color{1, 1, 1, 0}},
        {"000000", Color::black},    {"80C0FF", Color{128 / 255.0f, 192 / 255.0f, 1, 1}},
        {"", std::nullopt},          {"#", std::nullopt},
        {"FFF", std::nullopt},       {"FFFFFFF", std::nullopt},
        {"FFFFFFFFF", std::nullopt}, {"##FFFFFF", std::nullopt},
        {"GG0000", std::nullopt},    {" FF0000", std::nullopt},
        {"FF00 0", std::nullopt},    {"0x00FF", std::nullopt},
        {"+F0000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Color::FromHex(c.text), c.color);
    }
}

TEST(Color, Argb32RoundTripsAndClamps) {
    EXPECT_EQ(Color::white.ToArgb32(), 0xFFFFFFFFu);
    EXPECT_EQ(Color::clear.ToArgb32(), 0x00000000u);
    EXPECT_EQ(Color::magenta.ToArgb32(), 0xFFFF00FFu);
    // Alpha is the top byte: 0.8 * 255 = 204 = 0xCC, then red 0x33, green 0x66 and blue 0x99.
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f, 0.8f}).ToArgb32(), 0xCC336699u);
    EXPECT_EQ(Color::FromArgb32(0x80FF4000u), (Color{1, 64 / 255.0f, 0, 128 / 255.0f}));
    for (uint32_t argb : {0x00000000u, 0x12345678u, 0xFEDCBA98u, 0x7F80017Eu, 0xFFFFFFFFu})
        EXPECT_EQ(Color::FromArgb32(argb).ToArgb32(), argb) << std::hex << argb;
    // Out-of-range channels (an over-bright lerp, a bad setting) saturate instead of wrapping.
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Red 2 gives FF, green -1 gives 00, NaN gives 00 and alpha 1.5 gives FF.
    EXPECT_EQ((Color{2, -1, nan, 1.5f}).ToArgb32(), 0xFFFF0000u);
}

TEST(Color, LerpClampsItsParameter) {
    Color from{0, 0.5f, 1, 0};
    Color to{1, 0.5f, 0, 1};
    EXPECT_EQ(Color::Lerp(from, to, 0.25f), (Color{0.25f, 0.5f, 0.75f, 0.25f}));
    EXPECT_EQ(Color::Lerp(from, to, -1), from);
    EXPECT_EQ(Color::Lerp(from, to, 2), to);
    // Unclamped, blue runs past its end: 1 + (0 - 1) * 2 = -1.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2), (Color{2, 0.5f, -1, 2}));
}

}  // namespace
