// Toolkit buttons and clickable items on box colliders, driven through the pointer path, the
// button's hit tests along a ray, and the UI manager's per-frame event and thresholds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitButton.h"
#include "engine/toolkit/ToolkitUIItem.h"
#include "engine/toolkit/ToolkitUIManager.h"
#include "support/TestEngine.h"

namespace {

// Screen resolution is static state, so the destructor resets it for later tests. The camera sits
// 10 units in front of the origin on a 1000 x 1000 screen, which puts a box at x = y = 0 under the
// centre pixel (500, 500).
struct ToolkitInputTest : ::testing::Test {
    floe_test::TestEngine t;
    engine::Camera* cam = nullptr;
    ToolkitInputTest() {
        engine::Screen::SetResolution(1000, 1000);
        auto c = engine::GameObject::Create("Camera");
        c->transform().SetPosition({0, 0, -10});
        cam = c->AddComponent<engine::Camera>();
    }
    ~ToolkitInputTest() override { engine::Screen::Reset(); }

    // Returns a raw pointer while the local handle goes away on return, so callers count on the
    // engine to keep the object alive. The collider keeps its default size, and the tests need it
    // to reach less than halfway to a neighbour 3 units away.
    engine::GameObject* Box(const std::string& name, engine::Vector3 at) {
        auto go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>();
        return go.get();
    }
};

TEST_F(ToolkitInputTest, UIItemRaisesDownUpReleaseAndClick) {
    auto* item = Box("Item", {0, 0, 0})->AddComponent<engine::ToolkitUIItem>();
    Box("Elsewhere", {3, 0, 0});
    std::vector<std::string> got;
    // The handlers capture `got` by reference. The subscriptions are declared after it and so are
    // destroyed before it.
    auto a = item->OnDown.Subscribe([&] { got.push_back("down"); });
    auto b = item->OnUp.Subscribe([&] { got.push_back("up"); });
    auto c = item->OnRelease.Subscribe([&] { got.push_back("release"); });
    auto d = item->OnClick.Subscribe([&] { got.push_back("click"); });

    // Press and release are both issued before a frame runs, so a quick tap between two frames
    // must still give the full set of events in order.
    engine::Input::PressAtWorld({0, 0, 0});
    engine::Input::ReleaseAtWorld({0, 0, 0});
    t.Frames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up", "release", "click"}));

    // Pressed, dragged off and let go elsewhere: up when it leaves, release at the end, no click.
    got.clear();
    engine::Input::PressAtWorld({0, 0, 0});
    t.Frames(1);
    // A frame runs after each pointer step, so the item sees the pointer leave while it is still
    // held. That is why "up" is already there before the release.
    engine::Input::MoveToWorld({3, 0, 0});
    t.Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up"}));
    engine::Input::ReleaseAtWorld({3, 0, 0});
    t.Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up", "release"}));
}

TEST_F(ToolkitInputTest, ButtonRaisesItsEventsAndShowsItsStateSprites) {
    auto* go = Box("Button", {0, 0, 0});
    auto* sprite = go->AddComponent<engine::ToolkitSprite>();
    // The button shows its states through the sprite on the same object, which is added first.
    auto* button = go->AddComponent<engine::ToolkitButton>();
    button->SetButtonDownSprite("down");
    button->SetButtonUpSprite("up");
    std::vector<std::string> got;
    // Each handler records the sprite name at the moment of the event. "down:down" therefore
    // proves that the sprite is switched before the event goes out, not after.
    auto a = button->ButtonDownEvent.Subscribe([&](engine::ToolkitButton&) { got.push_back("down:" + sprite->spriteName()); });
    auto b = button->ButtonUpEvent.Subscribe([&](engine::ToolkitButton&) { got.push_back("up:" + sprite->spriteName()); });
    auto c = button->ButtonPressedEvent.Subscribe([&](engine::ToolkitButton&) { got.push_back("pressed"); });
    engine::Input::PressAtWorld({0, 0, 0});
    engine::Input::ReleaseAtWorld({0, 0, 0});
    t.Frames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"down:down", "up:up", "pressed"}));

    // One call replaces the name for every state checked here: the down name was "down" and the
    // pressed name was never set, yet both now read "idle".
    button->SetSpriteName("idle");
    EXPECT_EQ(sprite->spriteName(), "idle");
    EXPECT_EQ(button->ButtonDownSprite(), "idle");
    EXPECT_EQ(button->ButtonPressedSprite(), "idle");
    EXPECT_EQ(button->buttonUpSpriteId(), -1);  // no atlas knows it

    // In a collection the state sprites get their ids.
    auto atlas = std::make_shared<engine::MemorySpriteAtlas>("buttons");
    for (const char* name : {"idle", "held"}) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        s->width = s->height = 10;
        atlas->Add(s);
    }
    // The atlas has to be registered before the collection is selected, and the state sprites are
    // set again afterwards so that their names are looked up in it.
    engine::Sprites::AddAtlas(atlas);
    sprite->SetCollection("buttons");
    button->SetButtonDownSprite("held");
    button->SetButtonUpSprite("idle");
    EXPECT_EQ(button->buttonDownSpriteId(), engine::SpriteCollection::Get("buttons").GetSpriteIdByName("held"));
    EXPECT_GE(button->buttonUpSpriteId(), 0);
    EXPECT_NE(button->buttonUpSpriteId(), button->buttonDownSpriteId());
    // The atlas list is shared by the whole process, so "buttons" is taken out again before the
    // next test.
    engine::Sprites::RemoveAtlas(atlas.get());
}

TEST_F(ToolkitInputTest, HitTestsFindButtonsAlongTheRayNearestFirst) {
    // Far is created first, so a result in creation order would fail. Seen from the camera at z =
    // -10 the centres lie at depths 10 (Near), 12 (Plain) and 15 (Far).
    auto* far = Box("Far", {0, 0, 5})->AddComponent<engine::ToolkitButton>();
    Box("Plain", {0, 0, 2});  // no button: skipped
    auto* near = Box("Near", {0, 0, 0})->AddComponent<engine::ToolkitButton>();
    std::vector<engine::ToolkitButton*> all = engine::ToolkitButton::HitTestAll(*cam, {500, 500});
    EXPECT_EQ(all, (std::vector<engine::ToolkitButton*>{near, far}));
    EXPECT_EQ(engine::ToolkitButton::HitTest(*cam, {500, 500}), near);
    // Pixel (10, 10) is close to a screen corner, where the ray passes all three boxes; a miss
    // gives null.
    EXPECT_EQ(engine::ToolkitButton::HitTest(*cam, {10, 10}), nullptr);
}

TEST_F(ToolkitInputTest, UIManagerRaisesItsInputUpdateEachFrameAndTakesItsThresholds) {
    // The source is static and is installed before the manager exists, so the manager can pick up
    // 0.5 without an explicit refresh.
    engine::ToolkitUIManager::SetThresholdSource([] { return engine::ToolkitUIManager::Thresholds{0.5f, 0.05f, 0.15875f}; });
    auto* manager = engine::GameObject::Create("UIManager")->AddComponent<engine::ToolkitUIManager>();
    int updates = 0;
    auto s = manager->OnInputUpdate.Subscribe([&] { ++updates; });
    t.Frames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_FLOAT_EQ(manager->thresholds().buttonExpandThreshold, 0.5f);
    EXPECT_EQ(engine::ToolkitUIManager::Instance(), manager);

    // Clearing the source also keeps it from reaching later tests. The refresh then finds no
    // thresholds, and the zero expand threshold is reported in the log.
    engine::ToolkitUIManager::SetThresholdSource(nullptr);
    manager->RefreshThresholds();
    EXPECT_TRUE(t.log.ContainsSubstring("button expand threshold is 0"));
}

}  // namespace
