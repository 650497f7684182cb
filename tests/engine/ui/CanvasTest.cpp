/*
 * Checks the order in which canvases, sprites and sorting groups are drawn, and the colour and
 * place their items end up with. Each test builds a small scene through the UI fixture, asks it
 * for a draw list, and compares the names in that list or looks up a single item. A scene is often
 * changed and drawn again, so that the effect of one setting shows against the same objects.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// The local handle is gone on return while the object stays in the scene, so callers may ignore
// the answer and the sprite is still drawn.
engine::SpriteRenderer* BoardSprite(const std::string& name, int order, GameObject* parent = nullptr) {
    auto go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sortingLayerName = "GameBoard";
    r->sortingOrder = order;
    return r;
}

std::vector<std::string> Order(const engine::DrawList& list) {
    return list.Order();
}

TEST(Canvas, ACanvasDrawsAsOneUnitAtItsLayerAndOrderAndOverlaysLast) {
    floe_test::UiFixture f;
    // Made in an order unlike the draw order, so that hierarchy alone cannot pass the test.
    engine::Canvas* overlay = f.MakeCanvas("OverlayCanvas", "UI", -100);
    // Its order of -100 would put it first within "UI"; the overlay mode takes it out of that
    // sorting and draws it after everything else.
    overlay->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    f.Box("overlayBar", {0, 600}, {720, 80}, &overlay->gameObject());

    engine::Canvas* popup = f.MakeCanvas("PopupCanvas", "Popup", 0);
    f.Box("popupPanel", {0, 0}, {600, 800}, &popup->gameObject());
    engine::Canvas* nested = f.MakeCanvas("NestedCanvas", "Popup", 5, &popup->gameObject());
    // Gives the nested canvas a place of its own at order 5. It therefore leaves the popup's unit
    // and is drawn after popupAfter, although that box was made later.
    nested->overrideSorting = true;
    f.Box("popupButton", {0, 0}, {200, 80}, &nested->gameObject());
    f.Box("popupAfter", {0, -100}, {200, 80}, &popup->gameObject());  // after the nested canvas, at 0

    f.Box("pageBg", {0, 0}, {720, 1280});  // the fixture's canvas: "UI" at 0
    BoardSprite("board", 0);
    engine::Canvas* under = f.MakeCanvas("UnderCanvas", "Default", 0);
    f.Box("under", {0, 0}, {720, 1280}, &under->gameObject());

    // The sorting layers follow each other as Default, GameBoard, UI, Popup, and only within one
    // layer does the order number decide.
    EXPECT_EQ(Order(f.Draw()), (std::vector<std::string>{"under", "board", "pageBg", "popupPanel", "popupAfter",
                                                         "popupButton", "overlayBar"}));
    const engine::DrawItem* panel = f.Draw().Find("popupPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sortingLayerName, "Popup");
}

TEST(Canvas, TwoCanvasesAtOneOrderDoNotInterleave) {
    floe_test::UiFixture f;
    engine::Canvas* a = f.MakeCanvas("A", "UI", 0);
    f.Box("a1", {0, 0}, {10, 10}, &a->gameObject());
    engine::Canvas* inner = f.MakeCanvas("AInner", "UI", 0, &a->gameObject());  // no override: part of A
    f.Box("a2", {0, 0}, {10, 10}, &inner->gameObject());
    engine::Canvas* b = f.MakeCanvas("B", "UI", 0);
    f.Box("b1", {0, 0}, {10, 10}, &b->gameObject());
    f.Box("a3", {0, 0}, {10, 10}, &a->gameObject());
    auto order = Order(f.Draw());
    // A and B tie on layer and order, so the whole of A comes first. a3 was made after b1 but
    // still belongs to A's unit, as does a2 in the nested canvas.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
}

TEST(SortingGroup, ItsRenderersSortAsOneUnitAndAmongThemselvesInside) {
    floe_test::UiFixture f;
    BoardSprite("loner70", 70);
    auto group = GameObject::Create("group");
    auto* g = group->AddComponent<engine::SortingGroup>();
    g->sortingLayerName = "GameBoard";
    g->sortingOrder = 60;
    BoardSprite("inside100", 100, group.get());
    BoardSprite("insideMinus5", -5, group.get());
    BoardSprite("loner50", 50);
    // The group takes its place at 60, between 50 and 70. The 100 and -5 of its members are
    // compared only with each other, so inside100 is still drawn before loner70.
    EXPECT_EQ(Order(f.Draw()), (std::vector<std::string>{"loner50", "insideMinus5", "inside100", "loner70"}));

    g->SetEnabled(false);  // without the group the members sort alone again
    EXPECT_EQ(Order(f.Draw()), (std::vector<std::string>{"insideMinus5", "loner50", "loner70", "inside100"}));
}

TEST(CanvasGroup, AlphasMultiplyDownTheTreeUntilAGroupIgnoresItsParents) {
    floe_test::UiFixture f;
    auto* outer = f.Rect("outer", {0, 0}, {400, 400});
    outer->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* inner = f.Rect("inner", {0, 0}, {300, 300}, &outer->gameObject());
    auto* innerGroup = inner->gameObject().AddComponent<engine::CanvasGroup>();
    innerGroup->alpha = 0.5f;
    f.Box("leaf", {0, 0}, {100, 100}, &inner->gameObject(), {1, 1, 1, 0.8f});
    f.Box("outerLeaf", {0, 0}, {100, 100}, &outer->gameObject());
    // The leaf's own 0.8 times 0.5 for each of the two groups is 0.2; outerLeaf passes through the
    // outer group only.
    EXPECT_NEAR(f.Draw().Find("leaf")->color.a, 0.2f, 1e-6);
    EXPECT_NEAR(f.Draw().Find("outerLeaf")->color.a, 0.5f, 1e-6);
    innerGroup->ignoreParentGroups = true;
    // 0.8 * 0.5: the inner group still applies, but the outer one is cut off.
    EXPECT_NEAR(f.Draw().Find("leaf")->color.a, 0.4f, 1e-6);
    innerGroup->SetEnabled(false);
    // The same number by another way: a disabled group neither adds its alpha nor shields from its
    // parents, so the leaf now gets the outer 0.5 instead of the inner one.
    EXPECT_NEAR(f.Draw().Find("leaf")->color.a, 0.4f, 1e-6);
}

TEST(Canvas, AScreenSpaceCanvasFollowsTheCameraAndTheScreen) {
    floe_test::UiFixture f;
    auto* box = f.Box("box", {0, 0}, {720, 1280});
    f.camera->transform().SetPosition({2, 3, -10});
    const engine::DrawItem* item = f.Draw().Find("box");
    ASSERT_TRUE(item);
    // The canvas of 720 x 1280 units covers 7.2 x 12.8 world units centred on the camera at (2,
    // 3). Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_NEAR(item->quad[0].x, 2 - 3.6f, 1e-4);
    EXPECT_NEAR(item->quad[0].y, 3 - 6.4f, 1e-4);
    EXPECT_NEAR(item->quad[2].x, 2 + 3.6f, 1e-4);
    EXPECT_NEAR(f.canvas->transform().position().z, 0, 1e-6);  // planeDistance in front of the camera

    engine::Screen::SetResolution(1080, 1920);  // same aspect: the same world rect
    item = f.Draw().Find("box");
    EXPECT_NEAR(item->quad[2].y, 3 + 6.4f, 1e-4);
    // The box keeps its size in canvas units; the half larger screen does not change its layout.
    EXPECT_NEAR(box->rectTransform().rect().width, 720, 1e-3);
}

TEST(Canvas, AWorldSpaceCanvasKeepsItsOwnRectAndPlace) {
    floe_test::UiFixture f;
    engine::Canvas* world = f.MakeCanvas("WorldCanvas", "GameBoard", 3);
    world->renderMode = engine::RenderMode::WorldSpace;
    auto& rt = world->rectTransform();
    rt.sizeDelta = {4, 2};
    world->transform().SetPosition({1, 1, 0});
    // Made with no size and then stretched, so it takes the full rect of the canvas. 4 x 2 units
    // centred on (1, 1) run from -1 to 3 in x and from 0 to 2 in y, without any scaling to the
    // screen.
    f.Box("sign", {0, 0}, {0, 0}, &world->gameObject())->rectTransform().Stretch();
    const engine::DrawItem* sign = f.Draw().Find("sign");
    ASSERT_TRUE(sign);
    EXPECT_NEAR(sign->quad[0].x, -1, 1e-5);
    EXPECT_NEAR(sign->quad[2].y, 2, 1e-5);
    EXPECT_EQ(sign->sortingLayerName, "GameBoard");
    EXPECT_EQ(sign->sortingOrder, 3);
}

}  // namespace
