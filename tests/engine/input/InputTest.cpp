/*
 * Checks input as game code polls it, along with application events, window resizes, aiming at an
 * object and the clearing of queued events. A test queues events, steps frames and then reads what
 * a component gathered during them or what Input reports afterwards. There is no fixture: a test
 * makes its own engine, and its own camera if it needs one.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Input;

namespace {

class AppJournal : public engine::Component {
  public:
    explicit AppJournal(std::vector<std::string>* j) : j_(j) {}
    void OnApplicationPause(bool paused) override { j_->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { j_->push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { j_->push_back("quit"); }

  private:
    std::vector<std::string>* j_;
};

// Reads polled input in Update, the way game code does.
class Poller : public engine::Component {
  public:
    // Adds one row a frame, so the row index is the frame number and an edge that lasts a single
    // frame is still caught.
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::GetBackKeyUp(), Input::mousePosition()});
    }
    struct Frame {
        bool down, held, up, back;
        engine::Vector2 at;
    };
    std::vector<Frame> frames;
};

TEST(Input, PollingSeesEdgesInTheirFrameOnlyAndHeldInBetween) {
    floe_test::TestEngine t;
    auto* p = GameObject::Create("poller")->AddComponent<Poller>();
    Input::Press({10, 20});
    t.Frames(1);
    Input::Move({30, 40});
    t.Frames(1);
    Input::Release({50, 60});
    t.Frames(1);
    // A frame with no input at all shows that the release edge is gone while the last position
    // stays.
    t.Frames(1);
    ASSERT_EQ(p->frames.size(), 4u);
    auto row = [&](int i) {
        auto& f = p->frames[i];
        return std::vector<bool>{f.down, f.held, f.up};
    };
    EXPECT_EQ(row(0), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(row(1), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(row(2), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(row(3), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(p->frames[1].at, (engine::Vector2{30, 40}));
    EXPECT_EQ(p->frames[3].at, (engine::Vector2{50, 60}));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, BackKeyIsEscapeOrBackspaceReleasedThisFrame) {
    floe_test::TestEngine t;
    auto* p = GameObject::Create("poller")->AddComponent<Poller>();
    Input::PressBack();
    // The back key gives the first two rows, true then false. Backspace going down gives false and
    // coming up gives true; Return gives the last false.
    t.Frames(2);
    Input::KeyDown("Backspace");
    t.Frames(1);
    EXPECT_TRUE(Input::GetKey("Backspace"));
    Input::KeyUp("Backspace");
    t.Frames(1);
    Input::PressKey("Return");
    t.Frames(1);
    std::vector<bool> back;
    for (auto& f : p->frames) back.push_back(f.back);
    EXPECT_EQ(back, (std::vector<bool>{true, false, false, true, false}));
    // PressKey queues down and up for one frame, so both edges are seen and the key is not held.
    // No frame has run since, so they can still be read.
    EXPECT_TRUE(Input::GetKeyUp("Return"));
    EXPECT_TRUE(Input::GetKeyDown("Return"));
    EXPECT_FALSE(Input::GetKey("Return"));
}

TEST(Input, ApplicationEventsReachEveryActiveComponentInTheNextFrame) {
    floe_test::TestEngine t;
    std::vector<std::string> j;
    GameObject::Create("a")->AddComponent<AppJournal>(&j);
    // Both components write to one list, so a call to the hidden one would show up as a second
    // entry.
    auto hidden = GameObject::Create("hidden");
    hidden->AddComponent<AppJournal>(&j);
    hidden->SetActive(false);

    Input::SimulatePause(true);
    EXPECT_TRUE(j.empty());
    t.Frames(1);
    Input::SimulatePause(false);
    Input::SimulateFocus(false);
    Input::SimulateFocus(true);
    t.Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"pause", "resume", "blur", "focus"}));
    EXPECT_FALSE(t.engine.QuitRequested());
    Input::SimulateQuit();
    Input::SimulateQuit();  // a second close request
    t.Frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "quit"), 1);
    EXPECT_TRUE(t.engine.QuitRequested());
    EXPECT_TRUE(Input::System().applicationQuitSent());
}

TEST(Input, WindowResizeSetsTheScreenSize) {
    floe_test::TestEngine t;
    engine::PlatformEvent e;
    e.kind = engine::PlatformEvent::Kind::Resize;
    // A resize event carries the new width and height in its position.
    e.position = {720, 1280};
    Input::System();
    engine::PlatformEvents::Push(e);
    t.Frames(1);
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 1280);
    engine::Screen::SetResolution(1080, 1920);
}

TEST(Input, PressOnAnObjectAimsAtItsColliderCentre) {
    floe_test::TestEngine t;
    engine::Screen::SetResolution(1080, 1920);
    auto cam = GameObject::Create("camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto box = GameObject::Create("box");
    box->transform().SetPosition({1, 2, 0});
    box->AddComponent<engine::BoxCollider>()->center = {0.5f, 0, 0};
    engine::Vector2 at;
    ASSERT_TRUE(Input::ScreenPointOf(*box, &at));
    // The aim is at the collider, not the object: 1 + 0.5 units right of the centre gives 540 +
    // 288 = 828, and 2 units up gives 960 + 384 = 1344.
    EXPECT_NEAR(at.x, 540 + 1.5f * 192, 1e-3);
    EXPECT_NEAR(at.y, 960 + 2 * 192, 1e-3);
    Input::PressOn(*box);
    t.Frames(1);
    EXPECT_EQ(Input::System().pressedObject(), box.get());
}

TEST(Input, EventsLeftQueuedDoNotLeakIntoTheNextEngine) {
    {
        // This engine goes away at the end of the block without running a frame, so the back key
        // is still queued then.
        floe_test::TestEngine t;
        Input::PressBack();
    }
    floe_test::TestEngine t;
    Input::System();
    t.Frames(1);
    EXPECT_FALSE(Input::GetBackKeyUp());
}

}  // namespace
