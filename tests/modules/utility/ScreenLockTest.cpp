// The utility screen lock: every overload forwards to the core lock, locks are not counted, and the
// lock's curtain draws over open popups and stops UI and collider input.
#include "modules/utility/ScreenLock.h"

#include <gtest/gtest.h>

#include "engine/core/BoxCollider.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "modules/core/IndicatorWithMessage.h"
#include "modules/core/ScreenLock.h"
#include "support/Services.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using OrvModule::Utility::ScreenLock;

// Counts the clicks delivered to a collider's object, as a counterpart to the button's onClick
// listener.
class Clicks : public engine::Component {
  public:
    int clicks = 0;
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
};

class UtilityScreenLockTest : public support::ServicesTest {
  protected:
    // The core lock is static state shared between tests, so it is released both before and after
    // each one. A test may therefore end while still locked.
    UtilityScreenLockTest() { OrvModule::Core::ScreenLock::IsLock(false); }
    ~UtilityScreenLockTest() override { OrvModule::Core::ScreenLock::IsLock(false); }
    OrvModule::Core::IndicatorWithMessage& Indicator() { return *OrvModule::Core::IndicatorWithMessage::Instance(); }
};

TEST_F(UtilityScreenLockTest, EveryOverloadForwardsToTheCoreLock) {
    struct Case {
        const char* name;
        std::function<void()> lock;
        // Expected alpha of the indicator's curtain: 0.8 when it is shown, 0 when the lock has no
        // visible curtain.
        float curtainAlpha;
        const char* text;
    };
    // A message alone is enough to show the curtain, and a curtain without a message falls back to
    // "Loading...". Without a curtain the text is empty.
    const Case cases[] = {
        {"no curtain", [] { ScreenLock::Lock(); }, 0.f, ""},
        {"curtain", [] { ScreenLock::Lock(true); }, 0.8f, "Loading..."},
        {"no curtain asked", [] { ScreenLock::Lock(false); }, 0.f, ""},
        {"message", [] { ScreenLock::Lock("x"); }, 0.8f, "x"},
        {"both", [] { ScreenLock::Lock(true, std::string("Buying")); }, 0.8f, "Buying"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.lock();
        EXPECT_TRUE(ScreenLock::IsLock());
        // This has to be read while the lock is held, before the Unlock below.
        EXPECT_EQ(Indicator().curtain->color().a, c.curtainAlpha);
        EXPECT_EQ(ScreenLock::Text(), c.text);
        ScreenLock::Unlock();
        EXPECT_FALSE(ScreenLock::IsLock());
    }
    ScreenLock::Lock(true);
    // Changing the text during a lock goes through to the core lock, where the next line reads it.
    ScreenLock::Text("Saving");
    EXPECT_EQ(OrvModule::Core::ScreenLock::Text(), "Saving");
}

TEST_F(UtilityScreenLockTest, TwoLocksAndOneUnlockLeaveItUnlocked) {
    ScreenLock::Lock();
    // The second call lands on a lock that is already held and must not require a second Unlock.
    ScreenLock::Lock("second");
    ScreenLock::Unlock();
    EXPECT_FALSE(ScreenLock::IsLock());
    EXPECT_FALSE(OrvModule::Core::ScreenLock::IsLock());
}

TEST_F(UtilityScreenLockTest, TheCurtainCoversPopupsAndStopsUiAndColliderInput) {
    // At 1280 pixels high and an orthographic size of 6.4, the view is 12.8 units tall, so one
    // unit is 100 pixels.
    engine::Screen::SetResolution(720, 1280);
    auto cam = engine::GameObject::Create("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
    Engine().System<engine::RenderSystem>();
    auto popupObject = engine::GameObject::Create("Popup");
    auto* popup = popupObject->AddComponent<engine::Canvas>();
    // The popup gets its own sorting layer and a high order, so the curtain has to win against
    // more than a default canvas.
    popup->sortingLayerName = "Popup";
    popup->sortingOrder = 500;
    auto okObject = engine::GameObject::Create("OK", popupObject.get());
    okObject->AddComponent<engine::RectTransform>()->sizeDelta = {300, 100};
    auto* panel = okObject->AddComponent<engine::Image>();
    int buttonClicks = 0;
    panel->gameObject().AddComponent<engine::Button>()->onClick.AddListener([&buttonClicks] { ++buttonClicks; });
    auto cell = engine::GameObject::Create("cell");
    // At y = -4 the cell is 400 pixels below the centre and still inside the view, which reaches
    // down to -6.4.
    cell->transform().SetPosition({0, -4, 0});
    cell->AddComponent<engine::BoxCollider>();
    auto* cellClicks = cell->AddComponent<Clicks>();
    // Press and release each get a frame of their own, so the input system sees them as two
    // separate steps of a click.
    auto tapBoth = [&] {
        for (engine::GameObject* target : {&panel->gameObject(), cell.get()}) {
            engine::Input::PressOn(*target);
            Frames(1);
            engine::Input::ReleaseOn(*target);
            Frames(1);
        }
    };
    // A first round without a lock proves that both targets can be hit; otherwise unchanged counts
    // under the lock would prove nothing.
    tapBoth();
    ASSERT_EQ(buttonClicks, 1);
    ASSERT_EQ(cellClicks->clicks, 1);

    ScreenLock::Lock("Wait");
    // One frame has to pass so that the draw list includes the curtain.
    Frames(1);
    const engine::DrawList& list = Engine().System<engine::RenderSystem>().drawList();
    // -1 means not found. The two asserts below rule that out, since a missing panel would
    // otherwise pass the order check.
    int curtainAt = -1, panelAt = -1;
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (list.items[i].objectName == "curtain") curtainAt = static_cast<int>(i);
        if (list.items[i].objectName == "OK") panelAt = static_cast<int>(i);
    }
    ASSERT_GE(curtainAt, 0);
    ASSERT_GE(panelAt, 0);
    // Later items are drawn over earlier ones, so the curtain needs the higher index.
    EXPECT_GT(curtainAt, panelAt) << "the curtain draws over the popup";
    tapBoth();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(cellClicks->clicks, 1);
    ScreenLock::Unlock();
    // Both counts go up again, which shows that the lock blocked the input without disabling the
    // button or the collider for good.
    tapBoth();
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_EQ(cellClicks->clicks, 2);
    // The resolution is set through a static call and outlives this test's objects, so it is not
    // left at 720 by 1280.
    engine::Screen::SetResolution(1080, 1920);
}

}  // namespace
