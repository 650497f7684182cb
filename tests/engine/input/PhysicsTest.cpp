// Every collider hit along a ray, nearest first, from the main camera and from another one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Physics.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"

namespace {

// Keeps the order of the hits, so comparing the names also checks the sorting.
std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
}

TEST(Physics, RaycastAllFromTwoCamerasNearestFirst) {
    floe_test::TestEngine t;
    engine::Screen::SetResolution(1000, 1000);
    auto main = engine::GameObject::Create("Main");
    main->transform().SetPosition({0, 0, -10});
    auto* mainCam = main->AddComponent<engine::Camera>();
    auto other = engine::GameObject::Create("Other");
    other->transform().SetPosition({100, 0, -10});
    auto* otherCam = other->AddComponent<engine::Camera>();
    // With this camera not the main one, its hits show that the ray starts from the camera passed
    // in.
    otherCam->isMain = false;

    // Made far to near, so the order is not the hierarchy's.
    for (auto [name, x, z] : {std::tuple{"back", 0.f, 4.f}, {"middle", 0.f, 2.f}, {"front", 0.f, 0.f},
                              {"otherBack", 100.f, 3.f}, {"otherFront", 100.f, 1.f}}) {
        auto go = engine::GameObject::Create(name);
        go->transform().SetPosition({x, 0, z});
        go->AddComponent<engine::BoxCollider>();
    }
    auto off = engine::GameObject::Create("disabled");
    // Neither this object nor the inactive one is moved, so both stand at the origin in the main
    // camera's line; the expected hits leave them out.
    off->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    auto hidden = engine::GameObject::Create("inactive");
    hidden->AddComponent<engine::BoxCollider>();
    hidden->SetActive(false);

    auto hits = engine::Physics::RaycastAll(*mainCam, {500, 500});
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"front", "middle", "back"}));
    // From z -10 to the front object at 0 is 10 units; the last hit lies at the back object's z,
    // 4.
    EXPECT_FLOAT_EQ(hits[0].distance, 10);
    EXPECT_FLOAT_EQ(hits[2].point.z, 4);
    EXPECT_EQ(Names(engine::Physics::RaycastAll(*otherCam, {500, 500})),
              (std::vector<std::string>{"otherFront", "otherBack"}));
    // The corner is 500 pixels from the centre each way, which is 5 units, far outside the boxes.
    EXPECT_TRUE(engine::Physics::RaycastAll(*otherCam, {0, 0}).empty());

    engine::RaycastHit nearest;
    // Raycast gives just the nearest of the two boxes in this line.
    ASSERT_TRUE(engine::Physics::Raycast(otherCam->ScreenPointToRay({500, 500}), &nearest));
    EXPECT_EQ(nearest.collider->gameObject().name(), "otherFront");
    // The screen size is static and would carry over to the next test.
    engine::Screen::Reset();
}

TEST(Physics, EqualDistancesPutTheLaterObjectFirst) {
    floe_test::TestEngine t;
    engine::Screen::SetResolution(1000, 1000);
    auto cam = engine::GameObject::Create("Cam");
    cam->transform().SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<engine::Camera>();
    // Both stand at the same place, so the distances tie and creation order decides.
    for (const char* name : {"first", "second"}) engine::GameObject::Create(name)->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(Names(engine::Physics::RaycastAll(*c, {500, 500})), (std::vector<std::string>{"second", "first"}));
    engine::Screen::Reset();
}

}  // namespace
