/*
 * Checks the lookups that go from a scene object to its handler or to a camera above it, and from
 * a component type to its instance. The small component types stand in a named namespace because
 * the name of a temporary object includes it. Objects are linked by passing the parent to Create,
 * and the camera search climbs those links.
 */
#include "modules/core/SceneObjectExtension.h"

#include <gtest/gtest.h>

#include "modules/utility/WhiteBoard.h"
#include "support/Services.h"

namespace floe_lookup {

struct Handler : engine::Component, IHandlerBase {
    void DoDataExchange() override {}
};
struct Plain : engine::Component {};
struct Marker : OrvModule::Utility::WhiteBoardComponent<Marker> {};

}  // namespace floe_lookup

namespace {

using floe_lookup::Handler;
using floe_lookup::Plain;

class SceneObjectExtensionTest : public support::ServicesTest {};

TEST_F(SceneObjectExtensionTest, GetHandlerTakesTheFirstHandlerInComponentOrder) {
    auto obj = engine::GameObject::Create("screen");
    obj->AddComponent<Plain>();
    Handler* first = obj->AddComponent<Handler>();
    obj->AddComponent<Handler>();
    // Plain comes first and is passed over, as it does not implement IHandlerBase. Of the two
    // handlers, the one added first is returned.
    EXPECT_EQ(SceneObjectExtension::GetHandler(*obj), first);
    EXPECT_EQ(SceneObjectExtension::GetHandler(*engine::GameObject::Create("bare")), nullptr);
}

TEST_F(SceneObjectExtensionTest, FindCameraWalksUpToTheFirstHandlerLevelWithACamera) {
    auto root = engine::GameObject::Create("root");
    root->AddComponent<Handler>();
    auto cam = engine::GameObject::Create("cam", root.get());
    auto* camera = cam->AddComponent<engine::Camera>();
    auto screen = engine::GameObject::Create("screen", root.get());
    screen->AddComponent<Handler>();  // a handler level without a camera: the walk goes on
    auto button = engine::GameObject::Create("button", screen.get());
    // The walk passes button, which has no handler, then screen, whose level has no camera, and
    // finds cam under root, the next level with a handler.
    EXPECT_EQ(SceneObjectExtension::FindCameraForObject(*button), camera);

    cam->SetActive(false);
    // A camera on an inactive object does not count, so the walk runs out at the root and gives
    // null.
    EXPECT_EQ(SceneObjectExtension::FindCameraForObject(*button), nullptr);
    auto lone = engine::GameObject::Create("lone");
    lone->AddComponent<engine::Camera>();  // no handler on its level
    EXPECT_EQ(SceneObjectExtension::FindCameraForObject(*lone), nullptr);
}

TEST_F(SceneObjectExtensionTest, TemporaryObjectIsNamedAfterItsTypeAndKept) {
    Plain* made = OrvModule::Core::SceneObjectExt::CreateTemporarySceneObjectWithComponent<Plain>();
    EXPECT_EQ(made->gameObject().name(), "floe_lookup.Plain");
    EXPECT_TRUE(made->gameObject().scene()->persistent());
}

TEST_F(SceneObjectExtensionTest, WhiteBoardComponentIsReadByItsShortName) {
    using floe_lookup::Marker;
    EXPECT_EQ(Marker::Name(), "Marker");
    auto obj = engine::GameObject::Create("marked");
    Marker* marker = obj->AddComponent<Marker>();
    EXPECT_EQ(Marker::Instance(), marker);
    engine::GameObject::Destroy(obj);
    // Frames are run so that the destruction is complete before the lookup, which then gives null
    // and makes no replacement.
    Frames();
    EXPECT_EQ(Marker::Instance(), nullptr);
}

}  // namespace
