#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::InputScript;
using engine::PlatformEvent;
using Kind = engine::PlatformEvent::Kind;

namespace {

using Journal = std::vector<std::string>;

// Notes every pointer, key and application event it sees with the frame it came in.
class SessionJournal : public engine::Component {
  public:
    SessionJournal(Journal* j, std::string label) : j_(j), label_(std::move(label)) {}
    void OnPointerEnter(const engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const engine::PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(const engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnEndDrag(const engine::PointerEventData&) override { Note("EndDrag"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void Update() override {
        if (engine::Input::GetBackKeyUp()) Note("Back");
    }

  private:
    void Note(const char* what) {
        j_->push_back(std::to_string(engine::Time::frameCount()) + " " + label_ + ":" + what);
    }
    Journal* j_;
    std::string label_;
};

// Two pieces side by side, as on the board, 192 px per world unit.
Journal RunSession(const InputScript& script, int frames, InputScript* recorded = nullptr) {
    floe_test::TestEngine t;
    engine::Screen::SetResolution(1080, 1920);
    auto cam = GameObject::Create("camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    Journal j;
    for (int i = 0; i < 2; ++i) {
        auto piece = GameObject::Create("p" + std::to_string(i));
        piece->transform().SetPosition({i * 1.f, 0, 0});
        piece->AddComponent<engine::BoxCollider>();
        piece->AddComponent<SessionJournal>(&j, piece->name());
    }
    if (recorded) engine::Input::System().StartRecording();
    script.Play();
    t.Frames(frames);
    if (recorded) *recorded = engine::Input::System().StopRecording();
    EXPECT_EQ(t.log.Count(engine::LogType::Error), 0u);
    return j;
}

const char* kSession = R"(# a tap, a drag onto the neighbour, the back key and a pause
1 down 540 960
2 up 540 960
4 down 540 960
5 move 600 960    # past the threshold: a drag
6 move 732 960    # onto p1
0.15s up 732 960  # frame 9 at 60 fps
10 back
12 pause
13 resume
)";

TEST(InputScript, ReplayingAScriptGivesTheSameSessionTwice) {
    auto script = InputScript::Parse(kSession);
    ASSERT_TRUE(script);
    Journal first = RunSession(*script, 15);
    Journal second = RunSession(*script, 15);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, (Journal{"1 p0:Enter", "1 p0:Down", "2 p0:Up", "2 p0:Click", "2 p0:Exit", "4 p0:Enter",
                              "4 p0:Down", "5 p0:BeginDrag", "6 p0:Exit", "6 p1:Enter", "9 p0:Up",
                              "9 p0:EndDrag", "9 p1:Exit", "10 p0:Back", "10 p1:Back", "12 p0:Pause",
                              "12 p1:Pause", "13 p0:Resume", "13 p1:Resume"}));
}

TEST(InputScript, ARecordedSessionReplaysToTheSameEvents) {
    auto script = InputScript::Parse(kSession);
    ASSERT_TRUE(script);
    InputScript recorded;
    Journal live = RunSession(*script, 15, &recorded);
    auto reread = InputScript::Parse(recorded.Text(), "recorded");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Text(), recorded.Text());
    EXPECT_EQ(RunSession(*reread, 15), live);
}

TEST(InputScript, EventsPlayInFileOrderAtTheirFrameOrTime) {
    floe_test::TestEngine t;
    auto script = InputScript::Parse("3 keydown A\n2 keyup A\n0.1s key B\n");
    ASSERT_TRUE(script);
    script->Play();
    std::vector<std::string> seen;
    for (int f = 1; f <= 7; ++f) {
        t.Frames(1);
        if (engine::Input::GetKeyDown("A")) seen.push_back(std::to_string(f) + " A down");
        if (engine::Input::GetKeyUp("A")) seen.push_back(std::to_string(f) + " A up");
        if (engine::Input::GetKeyUp("B")) seen.push_back(std::to_string(f) + " B");
    }
    // "2 keyup A" waits for the line above it; 0.1 s is reached in frame 6 at 1/60 s a frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 A down", "3 A up", "6 B"}));
    EXPECT_FALSE(InputScript::Playing());
}

TEST(InputScript, ParsesEveryEventKind) {
    auto script = InputScript::Parse(
        "1 down 1.5 2 1\n1 move 3 4\n1 up 5 6\n1 wheel -2\n1 keydown LeftShift\n1 keyup LeftShift\n"
        "1 pause\n1 resume\n1 focus off\n1 focus on\n1 quit\n1 resize 720 1280\n");
    ASSERT_TRUE(script);
    std::vector<Kind> kinds;
    for (auto& e : script->entries()) kinds.push_back(e.event.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PointerDown, Kind::PointerMove, Kind::PointerUp, Kind::Wheel,
                                        Kind::KeyDown, Kind::KeyUp, Kind::Pause, Kind::Resume,
                                        Kind::FocusLost, Kind::FocusGained, Kind::Quit, Kind::Resize}));
    EXPECT_EQ(script->entries()[0].event.position, (engine::Vector2{1.5f, 2}));
    EXPECT_EQ(script->entries()[0].event.button, 1);
    EXPECT_EQ(script->entries()[3].event.position.y, -2);
    EXPECT_EQ(script->entries()[4].event.key, "LeftShift");

    InputScript hash;
    hash.Add({1, -1, {PlatformEvent::Kind::KeyDown, {}, 0, "#"}, 0});
    auto reread = InputScript::Parse(hash.Text());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->entries().at(0).event.key, "#");
}

TEST(InputScript, AMalformedLineRejectsTheWholeScriptWithItsLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 down 10\n",
         "s.txt:1: 'down' takes X Y and an optional button 0-2; the input script was not loaded"},
        {"# ok\n\n1 down 1 2 7\n",
         "s.txt:3: 'down' takes X Y and an optional button 0-2; the input script was not loaded"},
        {"0 up 1 2\n", "s.txt:1: bad frame '0' (frames count from 1); the input script was not loaded"},
        {"x up 1 2\n", "s.txt:1: bad frame 'x' (frames count from 1); the input script was not loaded"},
        {"-1s up 1 2\n", "s.txt:1: bad time '-1s' (seconds look like 1.5s); the input script was not loaded"},
        {"1 jump\n", "s.txt:1: unknown event 'jump'; the input script was not loaded"},
        {"1\n",
         "s.txt:1: expected '<frame or seconds> <event> [arguments]'; the input script was not loaded"},
        {"1 move nan 3\n", "s.txt:1: 'move' takes X Y; the input script was not loaded"},
        {"1 focus maybe\n", "s.txt:1: 'focus' takes on or off; the input script was not loaded"},
        {"1 resize 0 100\n",
         "s.txt:1: 'resize' takes a width and a height in pixels; the input script was not loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt"));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.message))
            << log.Messages(engine::LogType::Error).at(0);
    }
}

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
    support::TempDir dir;
    auto path = dir.Path() / "session.txt";
    std::ofstream(path) << "1 back\r\n2 quit\r\n";
    auto script = InputScript::Load(path);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->entries().size(), 3u);  // back is a key down and up

    engine::LogCapture log;
    EXPECT_FALSE(InputScript::Load(dir.Path() / "none.txt"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Input script " + (dir.Path() / "none.txt").string() +
                                                         " could not be opened; no input will be played"));
}

}  // namespace
