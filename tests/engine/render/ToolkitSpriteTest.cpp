/*
 * Checks the sprite component that looks its picture up by collection and name. Setting a sprite
 * finds it in the named atlas and remembers both names, and the render system then collects a draw
 * item from it with the component's own scale and colour added to the transform. The fixture's
 * atlases share one name at different sizes, so the width of the current sprite tells which atlas
 * answered. No pixels are drawn here; the tests read the draw list.
 */
#include "engine/render/ToolkitSprite.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderSystem.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::ToolkitSprite;

namespace {

// The sprite gets no texture, which is enough for lookups and quads but not for drawing pixels.
engine::SpritePtr MakeSprite(const std::string& name, int w, int h) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->width = w;
    s->height = h;
    return s;
}

// Two collections that both hold a "gem": the one asked for answers.
struct ToolkitFixture : ::testing::Test {
    floe_test::TestEngine t;
    ToolkitFixture() {
        auto jewels = std::make_shared<engine::MemorySpriteAtlas>("jewels");
        jewels->Add(MakeSprite("gem", 100, 100));
        jewels->Add(MakeSprite("jewelCase", 200, 100));
        auto other = std::make_shared<engine::MemorySpriteAtlas>("other");
        other->Add(MakeSprite("gem", 50, 50));
        // Added before "jewels" on purpose: a lookup that ignored the collection would find the 50
        // pixel gem first.
        engine::Sprites::AddAtlas(other);
        engine::Sprites::AddAtlas(jewels);
    }
    engine::DrawList Draw() { return t.engine.System<engine::RenderSystem>().Collect(); }
};

TEST_F(ToolkitFixture, ASpriteByNameFromItsCollectionDrawsScaledAndTinted) {
    auto go = GameObject::Create("case");
    go->transform().SetPosition({1, 1, 0});
    go->transform().SetLocalScale(2);
    auto* s = go->AddComponent<ToolkitSprite>();
    EXPECT_TRUE(s->SetSprite("jewels", "jewelCase"));
    s->SetScale({0.5f, 1.5f, 1});
    s->SetColor({1, 0, 0, 0.5f});
    auto list = Draw();
    const auto* item = list.Find("case");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->texture, "jewelCase");
    EXPECT_EQ(item->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(item->placeholder);
    // 2 x 1 units, times 0.5 x 1.5 of its own and 2 of the transform, centred on (1, 1).
    EXPECT_FLOAT_EQ(item->quad[0].x, 0);
    EXPECT_FLOAT_EQ(item->quad[2].x, 2);
    EXPECT_FLOAT_EQ(item->quad[0].y, -0.5f);
    EXPECT_FLOAT_EQ(item->quad[2].y, 2.5f);
    // The reported bounds must include the component's own scale too, or they would not match what
    // is drawn.
    EXPECT_EQ(s->bounds(), item->bounds());
    EXPECT_EQ(s->CurrentSprite()->width, 200);
}

TEST_F(ToolkitFixture, TheCollectionDecidesWhichSpriteANameMeans) {
    auto* s = GameObject::Create("gem")->AddComponent<ToolkitSprite>();
    s->SetCollection("jewels");
    // The one-name form searches the collection set before; the two-name form below also changes
    // that collection.
    s->SetSprite("gem");
    EXPECT_EQ(s->CurrentSprite()->width, 100);
    s->SetSprite("other", "gem");
    EXPECT_EQ(s->CurrentSprite()->width, 50);
    EXPECT_EQ(s->collection(), "other");
    s->SetCollection("");
    s->SetSprite("gem");  // any collection: the first added
    EXPECT_EQ(s->CurrentSprite()->width, 50);
}

TEST_F(ToolkitFixture, AMissingSpriteIsLoggedOnceAndDrawsThePlaceholder) {
    auto* s = GameObject::Create("case")->AddComponent<ToolkitSprite>();
    EXPECT_FALSE(s->SetSprite("jewels", "ruby"));
    // The collection is still "jewels" after the failed call, so this repeats the same missing
    // pair and adds no second warning.
    EXPECT_FALSE(s->SetSprite("ruby"));
    // Both atlases hold a "gem", yet an unknown collection does not fall back to them.
    EXPECT_FALSE(s->SetSprite("nowhere", "gem"));
    EXPECT_EQ(t.log.Messages(engine::LogType::Warning),
              (std::vector<std::string>{
                  "Sprite 'ruby' not found in collection 'jewels' (object 'case'); drawing a placeholder",
                  "Sprite 'gem' not found in collection 'nowhere' (object 'case'); drawing a placeholder"}));
    // The name asked for is kept even though nothing was found.
    EXPECT_EQ(s->spriteName(), "gem");
    auto list = Draw();
    ASSERT_NE(list.Find("case"), nullptr);
    EXPECT_TRUE(list.Find("case")->placeholder);
}

TEST_F(ToolkitFixture, HideAndShow) {
    auto* s = GameObject::Create("case")->AddComponent<ToolkitSprite>();
    s->SetSprite("jewels", "gem");
    s->Hide();
    EXPECT_FALSE(s->visible());
    // Hiding takes the item out of the draw list altogether; it is not merely drawn transparent.
    EXPECT_EQ(Draw().Find("case"), nullptr);
    s->Show();
    // Show brings it back without setting the sprite again.
    EXPECT_NE(Draw().Find("case"), nullptr);
}

}  // namespace
