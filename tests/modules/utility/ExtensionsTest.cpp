/*
 * Exercises small helpers for time spans, textures, text meshes and transforms, each through
 * static calls on objects built in the test.
 */
#include "modules/utility/Extensions.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/Services.h"

namespace {

using namespace OrvModule::Utility;
using namespace std::chrono;

class ExtensionsTest : public support::ServicesTest {};

TEST_F(ExtensionsTest, PrettyTimeSpans) {
    EXPECT_EQ(TimeSpanExtension::ToPrettyString(hours(25)), "1 days");
    // Exactly 24 hours still prints as a clock time; the day form starts above that and drops the
    // remainder, so 73 hours 5 minutes becomes "3 days".
    EXPECT_EQ(TimeSpanExtension::ToPrettyString(hours(24)), "24:00:00");
    EXPECT_EQ(TimeSpanExtension::ToPrettyString(minutes(25)), "00:25:00");
    EXPECT_EQ(TimeSpanExtension::ToPrettyString(hours(73) + minutes(5)), "3 days");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the 999 ms are cut off, not rounded
    // up.
    EXPECT_EQ(TimeSpanExtension::ToPrettyString(seconds(3725) + milliseconds(999)), "01:02:05");
}

TEST_F(ExtensionsTest, TrimKeepsTheVisibleBlock) {
    // 4x3, visible pixels at (1,0) and (2,1): the block is 2x2.
    std::vector<uint32_t> px(12, 0x00FFFFFF);
    // Pixels are stored row by row, so (x, y) is at y * 4 + x. The top byte is alpha: the fill
    // 0x00FFFFFF is invisible despite its white colour bits.
    px[1] = 0xFF0000FF;
    px[4 + 2] = 0x80FF0000;
    auto texture = std::make_shared<engine::Texture>("t", 4, 3, px);
    Texture2DExtension::Trim(texture);
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 2);
    // The block starts at (1,0), so that pixel moves to (0,0) and (2,1) moves to (1,1).
    EXPECT_EQ(texture->GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(texture->GetPixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(texture->name(), "t");

    auto clear = engine::Texture::Solid("clear", 3, 3, 0);
    // A second pointer to the same texture shows whether Trim put another one in its place.
    auto before = clear;
    Texture2DExtension::Trim(clear);  // nothing visible: left as it is
    EXPECT_EQ(clear, before);
}

TEST_F(ExtensionsTest, TextMeshSortingAndFullNames) {
    auto root = engine::GameObject::Create("Root");
    auto label = engine::GameObject::Create("Label", root.get());
    auto* text = label->AddComponent<engine::TextMesh>();
    TextMeshExtension::SetSortingOrder(text, 7);
    EXPECT_EQ(TextMeshExtension::GetSortingOrder(text), 7);
    EXPECT_EQ(TextMeshExtension::GetSortingOrder(nullptr), 0);
    EXPECT_TRUE(
        Log().Contains(engine::LogType::Error, "TextMeshExtension.GetSortingOrder : renderer not found"));
    EXPECT_EQ(TransformExtension::GetFullName(label->transform()), "Root/Label");
}

}  // namespace
