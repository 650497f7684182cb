/*
 * Checks reading a number out of shown text and counting that text up or down to a new value, for
 * the engine's text mesh and its UI text. The two features are linked: a count starts from the
 * number parsed out of the current text, so grouping commas must survive the round trip.
 */
#include "screens/uikit/TextMeshEx.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "support/Services.h"

namespace {

using Larkspire::KitTextMeshEx;
using Larkspire::TextMeshEx;

class TextMeshExTest : public support::ServicesTest {};

TEST_F(TextMeshExTest, TrimToNumberTable) {
    auto object = engine::GameObject::Create("Count");
    auto* mesh = object->AddComponent<engine::TextMesh>();
    // Digits are kept and everything else is dropped, the minus sign too: "-1,234" gives 1234. The
    // last value is the largest 32-bit int.
    const std::pair<std::string, int> cases[] = {
        {"12 345", 12345}, {"-1,234", 1234}, {"x3y0", 30}, {"0", 0}, {"2147483647", 2147483647},
    };
    for (const auto& [shown, value] : cases) {
        mesh->text = shown;
        EXPECT_EQ(TextMeshEx::TrimToNumber(*mesh), value) << shown;
    }
    EXPECT_FALSE(Log().ContainsSubstring("Error : TrimToNumber"));
    // Two texts without digits and one number just past the int range all give 0. The log check
    // after the loop does not tell which of them wrote the error.
    for (const std::string shown : {"", "none", "2147483648"}) {
        mesh->text = shown;
        EXPECT_EQ(TextMeshEx::TrimToNumber(*mesh), 0) << shown;
    }
    EXPECT_TRUE(Log().ContainsSubstring("Error : TrimToNumber"));
}

TEST_F(TextMeshExTest, CountsInGroupsAndARestartGoesOnFromTheShownValue) {
    auto object = engine::GameObject::Create("Count");
    auto* mesh = object->AddComponent<engine::TextMesh>();
    mesh->text = "0";
    TextMeshEx::IncreaseNumberWithAnimation(*mesh, 10000, 1.f);
    Frames(31);  // half-way: a tween runs from the frame after its start
    EXPECT_EQ(mesh->text, "5,000");
    // A new count replaces the running one from what is shown.
    TextMeshEx::IncreaseNumberWithAnimation(*mesh, 3000, 1.f, [](const std::string& s) { return s + " pts"; });
    Frames(31);
    // The second count runs from 5,000 down to 3,000, so half-way is 4,000; a restart from 0 would
    // show 1,500.
    EXPECT_EQ(mesh->text, "4,000 pts");
    Frames(40);
    EXPECT_EQ(mesh->text, "3,000 pts");
}

TEST_F(TextMeshExTest, TheUiTextCountsLikewise) {
    auto object = engine::GameObject::Create("Count");
    auto* text = object->AddComponent<engine::Text>();
    text->text = "1,000";
    KitTextMeshEx::IncreaseNumberWithAnimation(*text, 1234567, 0.5f);
    Frames(40);
    EXPECT_EQ(text->text, "1,234,567");
    EXPECT_EQ(KitTextMeshEx::TrimToNumber(*text), 1234567);
    // Formatting keeps the minus sign that TrimToNumber drops, so a negative value does not come
    // back from its text.
    EXPECT_EQ(Larkspire::FormatN0(-1234), "-1,234");
    EXPECT_EQ(Larkspire::FormatN0(999), "999");
}

}  // namespace
