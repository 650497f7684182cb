// The orientation observer: a turn to landscape recorded as landscape-left with the landscape
// native resolution and announced the frame after the screen is wider than high; the rotation
// lock; a failing lock query.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "screenfw/KitFixture.h"
#include "screenfw/widgets/OrientationObserver.h"

namespace {

using engine::Screen;
using engine::ScreenOrientation;

// Plays device turns, window resizes and focus changes against the orientation observer, with a
// fake plug-in that answers the rotation-lock question or throws. The fixture installs the plug-in
// and the camera and starts listening before any observer exists; a test then sets the device and
// the lock, creates the observer and runs frames. Results are read from the observer's static
// state, the screen, the camera's native resolution and two lists that record the event and the
// message.
class FakePlugin : public sdk::ILarkspireExt {
  public:
    bool lock = false;
    bool throws = false;
    int asked = 0;
    bool isRotationLock() override {
        ++asked;
        if (throws) throw std::runtime_error("no plug-in class");
        return lock;
    }
};

class OrientationObserverTest : public floe_test::KitTest {
  protected:
    // The test keeps its own handle on the installed object, so it can change the answer while an
    // observer is alive.
    std::shared_ptr<FakePlugin> plugin = std::make_shared<FakePlugin>();
    engine::ToolkitCamera* kit = nullptr;
    // One list is filled by the static event, the other by the message sent to the root; both must
    // show the same turn.
    std::vector<int> announced, messages;
    engine::Subscription sub;
    OrientationObserverTest() {
        sdk::LarkspireExt::Install(plugin);
        kit = AddToolkitCamera();
        sub = OrientationObserver::onChange.Subscribe([this](ScreenOrientation o) { announced.push_back(static_cast<int>(o)); });
        // A payload that is not an integer is recorded as -1, so it shows up as a mismatch instead
        // of vanishing.
        root->GetComponent<floe_test::ScreenHandler>()->RegisterMessage(
            "OnOrientationChanged", [this](const engine::Value& v) { messages.push_back(v.AsInt().value_or(-1)); });
    }
    // Called by the test and not by the constructor, because the lock and the device orientation
    // must be settable before the observer wakes.
    OrientationObserver* Observer() {
        return engine::GameObject::Create("Observer")->AddComponent<OrientationObserver>();
    }
};

TEST_F(OrientationObserverTest, ATurnToLandscapeIsAnnouncedTheFrameAfterTheScreenIsWider) {
    Observer();
    EXPECT_EQ(OrientationObserver::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(kit->nativeResolutionWidth, 640);
    // The device turns (landscape-right counts as landscape-left); the window follows later.
    Screen::SetDeviceOrientation(ScreenOrientation::LandscapeRight);
    // The window keeps its old size during these frames, so the turn is recorded and the camera's
    // resolution swapped, but nothing is announced.
    Frames(3);
    EXPECT_EQ(OrientationObserver::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(kit->nativeResolutionWidth, 960);
    EXPECT_EQ(kit->nativeResolutionHeight, 640);
    EXPECT_TRUE(announced.empty());
    Screen::SetResolution(960, 640);
    Frames(1);
    EXPECT_TRUE(announced.empty());
    Frames(1);
    // 3 is landscape-left, the recorded orientation, and not the landscape-right that the device
    // reported.
    EXPECT_EQ(announced, (std::vector<int>{3}));
    EXPECT_EQ(messages, (std::vector<int>{3}));
    // More frames with the screen still wide must not repeat the announcement.
    Frames(5);
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(OrientationObserverTest, TheRotationLockKeepsPortraitAndRefusesUnlocking) {
    // Set before the observer is created: the lock is checked right after creation, with no frame
    // in between.
    plugin->lock = true;
    Screen::SetDeviceOrientation(ScreenOrientation::LandscapeLeft);
    Observer();
    EXPECT_TRUE(OrientationObserver::androidLockOn());
    EXPECT_TRUE(OrientationObserver::IsPortrate());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // Asks for rotation to be released; while the plug-in reports a lock, the auto-rotate flag
    // stays off.
    OrientationObserver::OrientationLock(false);
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft());
    Frames(3);
    EXPECT_EQ(OrientationObserver::Orientation(), ScreenOrientation::Portrait);

    // Unlocked when the application regains focus: every orientation again, auto-rotation on.
    plugin->lock = false;
    engine::Input::SimulateFocus(true);
    Frames(1);
    EXPECT_FALSE(OrientationObserver::androidLockOn());
    EXPECT_TRUE(Screen::autorotateToLandscapeLeft());
    // The device has been in landscape-left since the start, so the screen follows without another
    // turn.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(OrientationObserverTest, AFailingLockQueryIsLoggedAndChangesNothing) {
    plugin->throws = true;
    auto* observer = Observer();
    EXPECT_TRUE(Log().ContainsSubstring("rotation-lock query failed: no plug-in class"));
    // The failed query had no earlier answer to fall back on, so the lock reads as off.
    EXPECT_FALSE(OrientationObserver::androidLockOn());
    plugin->throws = false;
    plugin->lock = true;
    observer->UpdateAndroidScreenLock();
    EXPECT_TRUE(OrientationObserver::androidLockOn());
    plugin->throws = true;
    observer->UpdateAndroidScreenLock();
    EXPECT_TRUE(OrientationObserver::androidLockOn());  // the last answer stands
}

TEST_F(OrientationObserverTest, IsPortrateUnderAutoRotationFollowsTheAllowedFlags) {
    // Auto-rotation as the observer reads it when a device reports it as such.
    struct Case {
        ScreenOrientation fixed;
        bool left, right, portrait;
    } cases[] = {{ScreenOrientation::Portrait, true, true, true},
                 {ScreenOrientation::PortraitUpsideDown, true, true, true},
                 {ScreenOrientation::LandscapeRight, true, true, false},
                 {ScreenOrientation::Unknown, true, true, true}};
    for (const Case& c : cases) {
        // No observer is created in this test; the static query answers from the screen state
        // alone. An unknown orientation counts as portrait.
        Screen::SetOrientation(c.fixed);
        EXPECT_EQ(OrientationObserver::IsPortrate(), c.portrait) << static_cast<int>(c.fixed);
    }
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    // With the device reporting auto-rotation too, no concrete direction is left and the allowed
    // flags decide.
    Screen::SetDeviceOrientation(ScreenOrientation::AutoRotation);
    struct Flags {
        bool left, right, portrait;
    } flags[] = {{true, true, false}, {false, true, false}, {false, false, true}};
    // Landscape-right alone is enough to deny portrait; with both landscape flags off the answer
    // turns to portrait.
    for (const Flags& f : flags) {
        Screen::SetAutorotateToLandscapeLeft(f.left);
        Screen::SetAutorotateToLandscapeRight(f.right);
        EXPECT_EQ(OrientationObserver::IsPortrate(), f.portrait);
    }
}

}  // namespace
