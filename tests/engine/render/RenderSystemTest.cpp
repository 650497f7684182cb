/*
 * Checks the draw list that a frame builds from the scene: what is in it, in which order, and with
 * what placement, colour, uv and masks. The tests set up objects through RenderFixture, run one
 * frame with Draw, then query the list by name or by world point. Draw order decides which item is
 * on top, and masks decide whether an item shows at a point at all, so TopmostAt depends on both.
 * An item pointer refers to the list of its frame and is looked up again after another Draw.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteMask.h"

using engine::Color;
using engine::DrawItem;
using engine::GameObject;
using engine::SpriteMaskInteraction;
using floe_test::RenderFixture;
using Names = std::vector<std::string>;

namespace {

TEST(RenderSystem, SortsByLayerThenOrderThenDistanceThenHierarchy) {
    RenderFixture f;
    // Created in an order that matches none of the keys.
    f.AddSprite("ui", "white", {0, 0, 0}, "UI", -5);
    f.AddSprite("board-order4", "red", {0, 0, 0}, "GameBoard", 4);
    f.AddSprite("board-order0-far", "red", {0, 0, 1}, "GameBoard", 0);
    f.AddSprite("board-order0-near", "red", {0, 0, -0.15f}, "GameBoard", 0);
    f.AddSprite("board-order0-tie-a", "red", {0, 0, 0}, "GameBoard", 0);
    f.AddSprite("board-order0-tie-b", "red", {0, 0, 0}, "GameBoard", 0);
    f.AddSprite("custom", "white", {0, 0, 0}, "Effects", -100);  // unknown: after every known layer
    f.AddSprite("default", "white", {0, 0, -3}, "Default", 100);
    f.AddSprite("particle", "white", {0, 0, 0}, "Particle", 0);
    f.AddSprite("later-custom", "white", {0, 0, 0}, "Overlay", -100);  // unknown, used after "Effects"

    // The layer outranks the order: "default" has order 100 and still comes first, "ui" has -5 and
    // comes after the board and the particles. Within board order 0 the farthest is drawn first (z
    // 1, then 0, then -0.15, with the camera at z -10), and the two at equal depth keep their
    // creation order.
    EXPECT_EQ(f.Draw().Order(),
              (Names{"default", "board-order0-far", "board-order0-tie-a", "board-order0-tie-b",
                     "board-order0-near", "board-order4", "particle", "ui", "custom", "later-custom"}));
}

TEST(RenderSystem, SmallSceneDrawOrderAndColours) {
    floe_test::SmallScene f;
    const auto& list = f.Draw();
    // The first four share layer, order and depth and so follow creation order. "front" was
    // created before them but is nearer the camera, "glass" has a higher order, and "title" is on
    // a later layer.
    EXPECT_EQ(list.Order(), (Names{"back", "tie-a", "tie-b", "spill", "front", "glass", "title"}));
    EXPECT_EQ(list.Find("glass")->color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(list.Find("front")->color, Color::white);
    EXPECT_EQ(list.Find("front")->texture, "blue");
    struct Case {
        engine::Vector2 at;
        const char* topmost;
    };
    // "spill" spans x 0.5 to 1.5 and its mask ends at x 1, so it shows at 0.75 but not at 1.25.
    // The last point has nothing under it.
    for (Case c : {Case{{0.5f, 0.5f}, "front"}, Case{{-0.5f, 0.5f}, "back"}, Case{{-0.5f, -0.5f}, "glass"},
                   Case{{-2, 0}, "tie-b"}, Case{{0, 3}, "title"}, Case{{0.75f, -3}, "spill"},
                   Case{{1.25f, -3}, nullptr}, Case{{2, 4}, nullptr}}) {
        const DrawItem* top = list.TopmostAt(c.at);
        EXPECT_EQ(top ? top->objectName : "none", c.topmost ? c.topmost : "none") << c.at.x << "," << c.at.y;
    }
}

TEST(RenderSystem, HierarchyOrderBreaksTiesDepthFirst) {
    RenderFixture f;
    auto* parent = f.AddSprite("parent", "red", {0, 0, 0});
    auto* child = f.AddSprite("child", "red", {0, 0, 0}, "Default", 0, &parent->gameObject());
    f.AddSprite("sibling", "red", {0, 0, 0});
    f.AddSprite("grandchild", "red", {0, 0, 0}, "Default", 0, &child->gameObject());
    // "grandchild" was created last, yet it comes before "sibling": a whole subtree is walked
    // before the next root, so creation order counts only between siblings.
    EXPECT_EQ(f.Draw().Order(), (Names{"parent", "child", "grandchild", "sibling"}));
}

TEST(RenderSystem, SkipsDisabledRenderersAndInactiveObjects) {
    RenderFixture f;
    f.AddSprite("shown", "red", {0, 0, 0});
    f.AddSprite("disabled", "red", {0, 0, 0})->SetEnabled(false);
    f.AddSprite("inactive", "red", {0, 0, 0})->gameObject().SetActive(false);
    auto* parent = f.AddSprite("hidden-parent", "red", {0, 0, 0});
    f.AddSprite("under-hidden-parent", "red", {0, 0, 0}, "Default", 0, &parent->gameObject());
    // The child's own active flag is untouched; it disappears because its parent is inactive.
    parent->gameObject().SetActive(false);
    EXPECT_EQ(f.Draw().Order(), (Names{"shown"}));
}

TEST(RenderSystem, ItemsCarryPlacementColourAndMaterial) {
    RenderFixture f;
    auto* r = f.AddSprite("piece", "red", {1, 2, 0});
    r->gameObject().transform().SetLocalScale({2, 1, 1});
    r->SetColor({0.5f, 0.5f, 0.5f, 0.85f});
    auto shared = std::make_shared<engine::Material>("twinkle");
    shared->SetColor(Color{1, 1, 1, 0.5f});
    shared->SetFloat("_FlashAmount", 0.3f);
    r->SetSharedMaterial(shared);

    const DrawItem* item = f.Draw().Find("piece");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->texture, "red");
    EXPECT_FALSE(item->placeholder);
    // Corner 0 is the lower left and corner 2 the upper right. Doubling the width about x 1 gives
    // 0 to 2; the height stays 1 about y 2, so 1.5 to 2.5.
    EXPECT_EQ(item->quad[0], (engine::Vector3{0, 1.5f, 0}));  // 1 x 1 sprite scaled 2 x 1 about its centre
    EXPECT_EQ(item->quad[2], (engine::Vector3{2, 2.5f, 0}));
    EXPECT_FLOAT_EQ(item->color.r, 0.5f);
    // 0.85 * 0.5 = 0.425. The material's white leaves the renderer's 0.5 red as it is.
    EXPECT_FLOAT_EQ(item->color.a, 0.425f);  // renderer alpha times "_Color" alpha
    EXPECT_FLOAT_EQ(item->flash, 0.3f);
    // Depth is the distance along z from the camera at -10 to the piece at 0.
    EXPECT_FLOAT_EQ(item->depth, 10);
    engine::Vector2 pixel = f.Draw().WorldToPixel({1, 2, 0});  // origin top-left, 40 px per unit
    // From the view's left edge at x -2.5 and top edge at y 5: (1 + 2.5) * 40 = 140 and (5 - 2) *
    // 40 = 120.
    EXPECT_NEAR(pixel.x, 140, 1e-3);
    EXPECT_NEAR(pixel.y, 120, 1e-3);
}

TEST(RenderSystem, OwnMaterialCopyNoLongerFollowsTheSharedOne) {
    RenderFixture f;
    auto shared = std::make_shared<engine::Material>("twinkle");
    auto* a = f.AddSprite("a", "red", {0, 0, 0});
    auto* b = f.AddSprite("b", "red", {0, 0, 0});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives b a copy of its own. The shared material is changed only after
    // that, so a sees 0.3 while b keeps 0.5, and b's write does not reach the shared one.
    b->material().SetFloat("_FlashAmount", 0.5f);
    shared->SetFloat("_FlashAmount", 0.3f);
    EXPECT_FLOAT_EQ(f.Draw().Find("a")->flash, 0.3f);
    EXPECT_FLOAT_EQ(f.Draw().Find("b")->flash, 0.5f);
    EXPECT_EQ(shared->GetFloat("_FlashAmount"), 0.3f);
}

TEST(RenderSystem, FlipsSwapUvs) {
    RenderFixture f;
    auto* r = f.AddSprite("tile", "red", {0, 0, 0});
    r->flipX = true;
    const DrawItem* item = f.Draw().Find("tile");
    // A horizontal flip leaves the quad's corners where they are and swaps u between left and
    // right; the vertical flip below does the same with v.
    EXPECT_EQ(item->quadUv[0], (engine::Vector2{1, 0}));
    EXPECT_EQ(item->quadUv[2], (engine::Vector2{0, 1}));
    r->flipX = false;
    r->flipY = true;
    item = f.Draw().Find("tile");
    EXPECT_EQ(item->quadUv[0], (engine::Vector2{0, 1}));
    EXPECT_EQ(item->quadUv[2], (engine::Vector2{1, 0}));
}

// A 2 x 2 unit mask at the origin; pieces inside, outside and unaffected.
struct MaskScene : RenderFixture {
    engine::SpriteMask* mask;
    MaskScene() {
        auto go = GameObject::Create("spawn-area");
        mask = go->AddComponent<engine::SpriteMask>();
        // 80 px at 40 px per unit make the 2 units.
        mask->sprite = floe_test::SolidSprite("area", Color::white, 80);
        AddSprite("inside", "red", {0.5f, 0, 0}, "GameBoard", 4)->maskInteraction =
            SpriteMaskInteraction::VisibleInsideMask;
        AddSprite("outside", "blue", {0.5f, 0, 0}, "GameBoard", 3)->maskInteraction =
            SpriteMaskInteraction::VisibleOutsideMask;
        // This piece lies left of the 5 unit wide view, but TopmostAt takes world points and still
        // finds it.
        AddSprite("plain", "green", {-3, 0, 0}, "GameBoard", 0);
    }
};

TEST(RenderSystem, MaskedItemsShowOnlyOnTheirSideOfTheMask) {
    MaskScene f;
    const auto& list = f.Draw();
    ASSERT_EQ(list.masks.size(), 1u);
    EXPECT_EQ(list.IndexOf("spawn-area"), -1);  // a mask is not drawn
    const DrawItem* inside = list.Find("inside");
    const DrawItem* outside = list.Find("outside");
    // An item stores indices into the list's masks, so 0 is the only mask of this scene.
    EXPECT_EQ(inside->masks, (std::vector<int>{0}));
    EXPECT_TRUE(list.Find("plain")->masks.empty());

    struct Case {
        engine::Vector2 at;
        const char* topmost;
    };
    // The mask spans x -1..1; the pieces span x 0..1.
    for (Case c : {Case{{0.5f, 0}, "inside"}, Case{{0.5f, 0.45f}, "inside"}, Case{{-3, 0}, "plain"},
                   Case{{-0.5f, 0}, nullptr}}) {
        const DrawItem* top = list.TopmostAt(c.at);
        EXPECT_EQ(top ? top->objectName : "none", c.topmost ? c.topmost : "none") << c.at.x << "," << c.at.y;
    }
    EXPECT_FALSE(list.Visible(*outside, {0.5f, 0}));
    EXPECT_TRUE(list.Visible(*inside, {0.5f, 0}));

    f.mask->gameObject().transform().SetPosition({2, 0, 0});  // now covers x 1..3: the pieces are outside it
    const auto& moved = f.Draw();
    // "inside" has the higher order but no longer lies under the mask, so the piece below it is
    // the topmost visible one.
    EXPECT_EQ(moved.TopmostAt({0.5f, 0})->objectName, "outside");
}

TEST(RenderSystem, MaskCustomRangeLimitsWhatItAffects) {
    MaskScene f;
    f.mask->isCustomRangeActive = true;
    f.mask->backSortingLayerName = "GameBoard";
    // The range runs from above order 3 up to and including 4: "inside" with order 4 is affected,
    // "outside" with order 3 is not.
    f.mask->backSortingOrder = 3;  // exclusive
    f.mask->frontSortingLayerName = "GameBoard";
    f.mask->frontSortingOrder = 4;
    const auto& list = f.Draw();
    EXPECT_EQ(list.Find("inside")->masks, (std::vector<int>{0}));
    EXPECT_TRUE(list.Find("outside")->masks.empty());
    // Not affected by any mask, "visible outside" is visible everywhere; "visible inside" nowhere.
    EXPECT_TRUE(list.Visible(*list.Find("outside"), {0.5f, 0}));
    // With both ends at order 3 the range is empty, so "inside" loses its mask as well.
    f.mask->frontSortingOrder = 3;
    EXPECT_TRUE(f.Draw().Find("inside")->masks.empty());
    EXPECT_FALSE(f.Draw().Visible(*f.Draw().Find("inside"), {0.5f, 0}));
}

TEST(RenderSystem, MaskShapeFollowsSpriteAlphaAndCutoff) {
    RenderFixture f;
    // Left half of the mask texture is 30 % opaque, right half opaque.
    auto sprite = floe_test::SolidSprite("half", Color::white, 80);
    auto texture = std::const_pointer_cast<engine::Texture>(sprite->texture);
    // Columns 0 to 39 are world x -1 to 0, so the samples at x -0.5 and 0.5 read the faint half
    // and the opaque half.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 40; ++x) texture->SetPixel(x, y, Color{1, 1, 1, 0.3f}.ToArgb32());
    auto* mask = GameObject::Create("mask")->AddComponent<engine::SpriteMask>();
    mask->sprite = sprite;
    f.AddSprite("cut", "red", {0, 0, 0})->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    f.Draw();
    EXPECT_TRUE(f.Draw().Visible(*f.Draw().Find("cut"), {-0.5f, 0}));  // 0.3 > cutoff 0.2
    mask->alphaCutoff = 0.5f;
    const auto& list = f.Draw();
    // The same 0.3 is now below the cutoff of 0.5, so the left half no longer counts as mask,
    // while the opaque half still does.
    EXPECT_FALSE(list.Visible(*list.Find("cut"), {-0.5f, 0}));
    EXPECT_TRUE(list.Visible(*list.Find("cut"), {0.5f, 0}));
}

TEST(RenderSystem, ThrowingRendererIsLoggedAndTheRestIsDrawn) {
    struct Broken : engine::SpriteRenderer {
        // The exception is caught for this renderer alone: it adds no item, one log entry is
        // written, and the frame goes on with the others.
        void Emit(engine::DrawList&) const override { throw std::runtime_error("boom"); }
    };
    RenderFixture f;
    GameObject::Create("broken")->AddComponent<Broken>();
    f.AddSprite("fine", "red", {0, 0, 0});
    EXPECT_EQ(f.Draw().Order(), (Names{"fine"}));
    EXPECT_EQ(f.t.log.Count(engine::LogType::Exception), 1u);
}

TEST(RenderSystem, NoCameraDrawsNothingVisible) {
    RenderFixture f;
    f.AddSprite("piece", "red", {0, 0, 0});
    // The camera is switched off before the first frame, so no earlier picture exists that a
    // screenshot could save. The call fails for that reason, as the log text shows, and not
    // because of the path.
    f.camera->SetEnabled(false);
    const auto& list = f.Draw();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_FALSE(f.Renderer().SaveScreenshot("/nonexistent/never.png"));
    EXPECT_TRUE(f.t.log.ContainsSubstring("no frame was drawn with a camera"));
}

}  // namespace
