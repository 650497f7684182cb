/*
 * Checks ScreenLock, which blocks input by showing one shared indicator object with a curtain, a
 * message and a collider. Lock and Unlock switch a single state rather than a counter, and the
 * arguments of Lock decide whether the curtain is visible and which text it carries. Both input
 * paths are covered: objects with colliders in the scene and buttons on a canvas. The lock is not
 * tied to a test object, so the fixture clears it before and after its tests.
 */
#include "modules/core/ScreenLock.h"

#include <gtest/gtest.h>

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputBlocker.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "modules/core/IndicatorWithMessage.h"
#include "support/Services.h"

namespace {

using OrvModule::Core::IndicatorWithMessage;
using OrvModule::Core::ScreenLock;

class Clicks : public engine::Component {
  public:
    int clicks = 0;
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
};

class ScreenLockTest : public support::ServicesTest {
  protected:
    ScreenLockTest() {
        auto cam = engine::GameObject::Create("camera");
        // The position away from the origin lets a test tell a blocker placed relative to the
        // camera from one left at zero.
        cam->transform().SetLocalPosition({1, 2, -10});
        cam->AddComponent<engine::Camera>();
        ScreenLock::IsLock(false);
    }
    ~ScreenLockTest() override { ScreenLock::IsLock(false); }

    IndicatorWithMessage& Indicator() { return *IndicatorWithMessage::Instance(); }
    bool Shown() { return Indicator().gameObject().activeSelf(); }
};

TEST_F(ScreenLockTest, LockShowsTheBlockerInFrontOfTheCameraAndUnlockHidesIt) {
    ScreenLock::Lock();
    EXPECT_TRUE(ScreenLock::IsLock());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(engine::InputBlocker::IsBlocking());
    // The blocker takes the camera's x and y and sits one unit ahead of it: -10 + 1 = -9.
    EXPECT_EQ(Indicator().boxCollider->transform().position(), (engine::Vector3{1, 2, -9}));
    // Invisible: a clear curtain, no text, no indicator.
    EXPECT_EQ(Indicator().curtain->color().a, 0.f);
    EXPECT_EQ(ScreenLock::Text(), "");
    EXPECT_FALSE(Indicator().indicator->activeSelf());

    ScreenLock::Unlock();
    EXPECT_FALSE(ScreenLock::IsLock());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(engine::InputBlocker::IsBlocking());
}

TEST_F(ScreenLockTest, TheCurtainCarriesTheMessage) {
    ScreenLock::Lock(true, "x");
    EXPECT_EQ(Indicator().curtain->color(), (engine::Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(ScreenLock::Text(), "x");
    EXPECT_TRUE(Indicator().indicator->activeSelf());
    // Without the curtain the text is dropped, even though one is passed.
    ScreenLock::Lock(false, "x");
    EXPECT_EQ(ScreenLock::Text(), "");
    EXPECT_FALSE(Indicator().indicator->activeSelf());
    ScreenLock::Lock(true);
    EXPECT_EQ(ScreenLock::Text(), "Loading...");
    // A string literal converts to bool more readily than to std::string, so this also checks that
    // the call reaches the message form and not Lock(true) with its default text.
    ScreenLock::Lock("Purchasing");
    EXPECT_EQ(ScreenLock::Text(), "Purchasing");
    EXPECT_EQ(Indicator().curtain->color().a, 0.8f);
}

TEST_F(ScreenLockTest, LocksAreNotCounted) {
    ScreenLock::Lock();
    ScreenLock::Lock(true, "second");
    ScreenLock::Unlock();
    EXPECT_FALSE(ScreenLock::IsLock());
    EXPECT_FALSE(engine::InputBlocker::IsBlocking());
}

TEST_F(ScreenLockTest, WhileLockedPointerInputNeverReachesTheBoard) {
    auto cell = engine::GameObject::Create("cell");
    // The cell lies straight ahead of the camera, with the blocker at z -9 between the two. The
    // tap after Unlock shows that the same press does arrive once nothing is in the way.
    cell->transform().SetLocalPosition({1, 2, 0});
    cell->AddComponent<engine::BoxCollider>();
    auto* clicks = cell->AddComponent<Clicks>();
    auto tap = [&] {
        engine::Input::PressOn(*cell);
        Frames();
        engine::Input::ReleaseOn(*cell);
        Frames();
    };
    ScreenLock::Lock();
    tap();
    EXPECT_EQ(clicks->clicks, 0);
    ScreenLock::Unlock();
    tap();
    EXPECT_EQ(clicks->clicks, 1);
}

TEST_F(ScreenLockTest, TheCurtainDrawsOverPopupsAndStopsUiInput) {
    auto popup = engine::GameObject::Create("PopupCanvas");
    auto* canvas = popup->AddComponent<engine::Canvas>();
    canvas->sortingLayerName = "Popup";
    canvas->sortingOrder = 30000;
    auto ok = engine::GameObject::Create("Ok", popup.get());
    ok->AddComponent<engine::RectTransform>()->sizeDelta = {300, 300};
    ok->AddComponent<engine::Image>();
    int clicks = 0;
    ok->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    Frames();
    auto tap = [&] {
        engine::Input::PressOn(*ok);
        engine::Input::ReleaseOn(*ok);
        Frames();
    };
    ScreenLock::Lock(true, "x");
    tap();
    EXPECT_EQ(clicks, 0);
    const auto& list = Engine().System<engine::RenderSystem>().drawList();
    // A higher index means drawn later and so on top. The tap above has run frames, so the list
    // already holds the curtain.
    EXPECT_GT(list.IndexOf("curtain"), list.IndexOf("Ok"));
    EXPECT_GT(list.IndexOf("message"), list.IndexOf("curtain"));
    ScreenLock::Unlock();
    tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenLockTest, TheIndicatorIsMadeHiddenAndKeptAcrossSceneLoads) {
    // Asking for the text is enough to create the indicator, which must not block input until Lock
    // is called.
    EXPECT_EQ(ScreenLock::Text(), "");  // made by the first question, not shown
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(engine::InputBlocker::IsBlocking());
    engine::Engine::RegisterScene("LockNext", [](engine::Scene&) {});
    Engine().LoadScene("LockNext");
    ScreenLock::Lock(true, "still here");
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Indicator().gameObject().scene()->persistent());
}

}  // namespace
