// The pointer's collider hit test across cameras: from the highest depth down, each camera along
// its own ray and culling mask; the first camera with a hit decides.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/BoxCollider.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Physics.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;

// A 1000 x 1000 screen, 100 px per unit. The scene camera at the origin sees a 4 x 4 board; a
// popup camera 100 units to the right, one depth up, sees a 1 x 1 button.
struct CameraHits : ::testing::Test {
    floe_test::TestEngine t;
    engine::Camera* scene = nullptr;
    engine::Camera* popup = nullptr;
    GameObject* button = nullptr;

    CameraHits() {
        engine::Screen::SetResolution(1000, 1000);
        scene = MakeCamera("sceneCam", 0, 0);
        Box("board", 0, 4);
        popup = MakeCamera("popupCam", 100, 1);
        button = Box("button", 100, 1);
    }
    ~CameraHits() override { engine::Screen::SetResolution(1080, 1920); }

    engine::Camera* MakeCamera(const std::string& name, float x, int depth) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition({x, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->isMain = depth == 0;
        cam->depth = depth;
        return cam;
    }
    GameObject* Box(const std::string& name, float x, float size) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition({x, 0, 0});
        go->AddComponent<engine::BoxCollider>()->size = {size, size, 0};
        return go.get();
    }
    std::string Hit(float x, float y) {
        GameObject* hit = t.engine.System<engine::InputSystem>().HitTest({x, y});
        return hit ? hit->name() : "none";
    }
};

TEST_F(CameraHits, TheHigherCameraWinsAndTheLowerTakesWhatItMisses) {
    EXPECT_EQ(Hit(500, 500), "button");
    EXPECT_EQ(Hit(650, 500), "board");  // 1.5 units right: no button there
    EXPECT_EQ(Hit(900, 500), "none");
    EXPECT_EQ(t.engine.System<engine::InputSystem>().PointerTarget({500, 500}), button);

    popup->depth = -1;  // now under the scene camera
    EXPECT_EQ(Hit(500, 500), "board");
    popup->depth = 1;
    popup->SetEnabled(false);
    EXPECT_EQ(Hit(500, 500), "board");
    popup->SetEnabled(true);
    popup->gameObject().SetActive(false);
    EXPECT_EQ(Hit(500, 500), "board");
}

TEST_F(CameraHits, CulledLayersAreNotHit) {
    ASSERT_TRUE(button->SetLayer(3));
    popup->cullingMask = ~(1u << 3);
    EXPECT_EQ(Hit(500, 500), "board");
    // The button moved into the scene camera's view: seen there unless that mask leaves it out.
    button->transform().SetPosition({0, 0, -1});
    EXPECT_EQ(Hit(500, 500), "button");
    scene->cullingMask = 1u;
    EXPECT_EQ(Hit(500, 500), "board");

    EXPECT_EQ(engine::Physics::RaycastAll(*scene, {500, 500}).size(), 1u);
    scene->cullingMask = ~0u;
    auto hits = engine::Physics::RaycastAll(*scene, {500, 500});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "button");
    EXPECT_EQ(engine::Physics::RaycastAll(scene->ScreenPointToRay({500, 500})).size(), 2u);
}

TEST_F(CameraHits, OneCameraSeesOnlyWhatIsAlongItsOwnRay) {
    auto& input = t.engine.System<engine::InputSystem>();
    auto name = [](GameObject* o) { return o ? o->name() : std::string("none"); };
    EXPECT_EQ(name(input.HitTest({500, 500}, scene)), "board") << "the popup camera above is not asked";
    EXPECT_EQ(name(input.HitTest({500, 500}, popup)), "button");
    EXPECT_EQ(name(input.HitTest({650, 500}, popup)), "none") << "the board is not in its view";
    EXPECT_EQ(name(input.HitTest({500, 500}, nullptr)), "board") << "none: the main camera";
    ASSERT_TRUE(button->SetLayer(3));
    popup->cullingMask = ~(1u << 3);
    EXPECT_EQ(name(input.HitTest({500, 500}, popup)), "none");
}

}  // namespace
