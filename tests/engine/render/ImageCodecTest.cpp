/*
 * Encodes small textures to PNG and decodes them again, checking that name, size and pixels
 * survive, and that a failure comes back empty with a reason. The encoder's own output feeds both
 * tests: whole for the round trip, cut short as a broken file.
 */
#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ImageCodec;
using engine::Texture;

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    // Two pixels have partial alpha (0x80 and 0x01); multiplying colour by alpha on the way would
    // lose their exact values.
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x00000000, 0x80123456,
                                          0xFFFFFFFF, 0x01020304, 0xFF00FF00};
    const Texture texture("t", 3, 2, pixels);
    auto png = ImageCodec::EncodePng(texture);
    ASSERT_TRUE(png);
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ(std::string(png->begin(), png->begin() + 4), "\x89PNG");
    auto back =
        ImageCodec::Decode(std::string_view(reinterpret_cast<const char*>(png->data()), png->size()), "b");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "b");
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), pixels);
}

TEST(ImageCodec, BytesThatAreNoImageDecodeToNothingWithAReason) {
    const Texture texture("t", 2, 2, std::vector<uint32_t>(4, 0xFF336699));
    auto png = *ImageCodec::EncodePng(texture);
    // The last input keeps the 8-byte PNG signature but ends inside the first chunk.
    for (const std::string& bytes :
         {std::string(), std::string("not a picture"), std::string("<html></html>"),
          std::string(png.begin(), png.begin() + 20)}) {
        std::string why;
        EXPECT_FALSE(ImageCodec::Decode(bytes, "x", &why)) << bytes.size();
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_FALSE(ImageCodec::EncodePng(Texture("empty", 0, 0, std::vector<uint32_t>{}), &why));
    EXPECT_EQ(why, "empty image");
}

}  // namespace
