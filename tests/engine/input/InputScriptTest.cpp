/*
 * Plays text scripts of pointer, key and application events into a small test engine and compares
 * the journal of what its components saw, frame by frame. A script is parsed whole, Play starts
 * it, and its events arrive as the test steps the frames. The first half covers screen
 * coordinates, recording and parse errors. The second, built on PathScene, covers entries that
 * name objects by path, waits, relative times and screenshots; there FinishScript tells at the end
 * of a run whether the script succeeded.
 */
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
#include "engine/render/RenderSystem.h"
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
    // The journal is shared by several components and not owned; the label tells their notes
    // apart.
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
        // The back key has no callback here, so it is polled. A key-up is visible only during its
        // own frame, which is why this has to run in each Update.
        if (engine::Input::GetBackKeyUp()) Note("Back");
    }

  private:
    void Note(const char* what) {
        // The frame number in front makes the comparison cover timing as well as order, for
        // example "2 p0:Click".
        j_->push_back(std::to_string(engine::Time::frameCount()) + " " + label_ + ":" + what);
    }
    Journal* j_;
    std::string label_;
};

// Two pieces side by side, as on the board, 192 px per world unit.
Journal RunSession(const InputScript& script, int frames, InputScript* recorded = nullptr) {
    // A fresh engine for each call, so frame numbers start again and two journals can be compared
    // directly.
    floe_test::TestEngine t;
    engine::Screen::SetResolution(1080, 1920);
    auto cam = GameObject::Create("camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    Journal j;
    // At 192 px per unit the pieces have their centres at x = 540 and x = 540 + 192 = 732, the
    // positions the session script uses.
    for (int i = 0; i < 2; ++i) {
        auto piece = GameObject::Create("p" + std::to_string(i));
        piece->transform().SetPosition({i * 1.f, 0, 0});
        piece->AddComponent<engine::BoxCollider>();
        piece->AddComponent<SessionJournal>(&j, piece->name());
    }
    // Recording starts before Play and stops after the last frame, so the script's first and last
    // events are both inside it.
    if (recorded) engine::Input::System().StartRecording();
    script.Play();
    t.Frames(frames);
    if (recorded) *recorded = engine::Input::System().StopRecording();
    EXPECT_EQ(t.log.Count(engine::LogType::Error), 0u);
    return j;
}

// The numbers at the start of a line are frames, or seconds when they end in s: 0.15 s times 60
// frames is frame 9. The last event is in frame 13, so a run of 15 frames plays everything.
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
    // The release in frame 9 happens over p1, yet Up and EndDrag go to p0, where the press began;
    // p1 only gets the Exit. There is no Click, because the press had become a drag.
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
    // Goes through the text form instead of replaying the recorded object, so writing and reading
    // are tested along with the recording.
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
    // Steps one frame at a time, because key states have to be read in the frame in which they
    // occur.
    for (int f = 1; f <= 7; ++f) {
        t.Frames(1);
        if (engine::Input::GetKeyDown("A")) seen.push_back(std::to_string(f) + " A down");
        if (engine::Input::GetKeyUp("A")) seen.push_back(std::to_string(f) + " A up");
        if (engine::Input::GetKeyUp("B")) seen.push_back(std::to_string(f) + " B");
    }
    // "2 keyup A" waits for the line above it; 0.1 s is reached in frame 6 at 1/60 s a frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"3 A down", "3 A up", "6 B"}));
    // The script stops counting as playing once its last entry has been played, here in frame 6.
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
    // A wheel event has no position of its own; its amount travels in position.y.
    EXPECT_EQ(script->entries()[3].event.position.y, -2);
    EXPECT_EQ(script->entries()[4].event.key, "LeftShift");

    // In script text # starts a comment, so a key with that name has to be written in a way that
    // the parser does not drop.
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
        // A new capture for each case, so a message from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt"));
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.message))
            << log.Messages(engine::LogType::Error).at(0);
    }
}

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
    support::TempDir dir;
    auto path = dir.Path() / "session.txt";
    // The unnamed stream closes at the end of the statement, so the file is complete before Load
    // reads it. The \r\n endings must not become part of the event names.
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

// ---- screen events: screenshots, waits and clicks on object paths, relative times ----

namespace {

// A camera and a board "Board" holding, two levels down, a cell with a collider.
struct PathScene {
    floe_test::TestEngine t;
    Journal j;
    GameObject* cell = nullptr;

    PathScene() {
        engine::Screen::SetResolution(1080, 1920);
        t.engine.System<engine::RenderSystem>();
        auto cam = GameObject::Create("camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        auto board = GameObject::Create("Board");
        auto row = GameObject::Create("Row", board.get());
        auto c = GameObject::Create("Cell", row.get());
        c->transform().SetPosition({1, 0, 0});
        c->AddComponent<engine::BoxCollider>();
        c->AddComponent<SessionJournal>(&j, "cell");
        // The local pointer ends with the constructor, so the tests rely on the engine keeping a
        // created object alive.
        cell = c.get();
        // A decoy of the same name elsewhere, inactive.
        auto other = GameObject::Create("Cell");
        other->SetActive(false);
    }
    // The busy check is static. Left in place, it would hold up waits in later tests and call a
    // lambda that refers to a local variable already gone.
    ~PathScene() { InputScript::SetBusyCheck(nullptr); }

    void Play(const char* text) {
        auto script = InputScript::Parse(text, "s.txt");
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(script);
        script->Play();
    }
};

}  // namespace

TEST(InputScript, ReadsScreenEventsAndRelativeTimesAndWritesThemBack) {
    const char* text = "30 screenshot page.png\n+0 click DemoPage/OpenA\n+0 wait DemoPopupA/OpenB\n+5 screenshot a.png\n"
                       "+0.5s down Board/Cell\n+2 move Cell\n+1 up Cell\n+0 back\n";
    auto script = InputScript::Parse(text);
    ASSERT_TRUE(script);
    using Action = InputScript::Action;
    std::vector<Action> actions;
    for (auto& e : script->entries()) actions.push_back(e.action);
    // Eight lines give nine entries, because back is stored as a key down and a key up.
    EXPECT_EQ(actions, (std::vector<Action>{Action::Screenshot, Action::Click, Action::Wait, Action::Screenshot,
                                            Action::Down, Action::Move, Action::Up, Action::Event, Action::Event}));
    EXPECT_EQ(script->entries()[1].argument, "DemoPage/OpenA");
    EXPECT_TRUE(script->entries()[1].relative);
    EXPECT_EQ(script->entries()[4].seconds, 0.5);
    EXPECT_FALSE(script->entries()[0].relative);
    auto reread = InputScript::Parse(script->Text());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Text(), script->Text());

    struct Case {
        const char* text;
        const char* message;
    };
    // A sign after the + is refused, so a relative time cannot go backwards, and A//B fails
    // because it holds an empty name.
    const Case cases[] = {
        {"+x wait A\n", "s.txt:1: bad frame '+x' (+N counts N frames from the entry above); the input script was not loaded"},
        {"+-1s wait A\n", "s.txt:1: bad time '+-1s' (seconds look like +1.5s); the input script was not loaded"},
        {"1 click\n", "s.txt:1: 'click' takes an object path (names split by /); the input script was not loaded"},
        {"1 wait A//B\n", "s.txt:1: 'wait' takes an object path (names split by /); the input script was not loaded"},
        {"1 screenshot\n", "s.txt:1: 'screenshot' takes a file name; the input script was not loaded"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt")) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.message)) << c.text;
    }
}

// The last name is the object itself and the names before it are ancestors. Levels may be left
// out, but the order from the top down has to match.
TEST(InputScript, APathNamesTheObjectAndSomeOfItsAncestorsInOrder) {
    PathScene s;
    EXPECT_EQ(InputScript::FindPath("Board/Cell"), s.cell) << "Row left out";
    EXPECT_EQ(InputScript::FindPath("Board/Row/Cell"), s.cell);
    EXPECT_EQ(InputScript::FindPath("Cell"), s.cell) << "the active one before the inactive decoy";
    EXPECT_EQ(InputScript::FindPath("Row/Board/Cell"), nullptr) << "ancestors in order";
    EXPECT_EQ(InputScript::FindPath("Nope"), nullptr);
}

TEST(InputScript, AClickOnAPathPressesAndReleasesAtItsCentre) {
    PathScene s;
    // Relative frames add up from the entry above: the click is in frame 2, the press in 2 + 3 = 5
    // and the release in 5 + 1 = 6. A click does its press and release within a single frame.
    s.Play("2 click Board/Cell\n+3 down Cell\n+1 up Cell\n");
    s.t.Frames(8);
    EXPECT_EQ(s.j, (Journal{"2 cell:Enter", "2 cell:Down", "2 cell:Up", "2 cell:Click", "2 cell:Exit", "5 cell:Enter",
                            "5 cell:Down", "6 cell:Up", "6 cell:Click", "6 cell:Exit"}));
    EXPECT_TRUE(engine::Input::System().FinishScript());
}

TEST(InputScript, AWaitHoldsUntilTheObjectIsActiveAndNoScreenChangeRuns) {
    PathScene s;
    bool changing = true;
    // Captured by reference, so the test can end the screen change later by setting the variable.
    InputScript::SetBusyCheck([&changing] { return changing; });
    s.cell->SetActive(false);
    s.Play("1 wait Board/Cell\n+2 click Board/Cell\n+0.1s key A\n");
    // Frames 1 to 3: the object is inactive, so the wait holds for that reason as well as for the
    // screen change.
    s.t.Frames(3);
    s.cell->SetActive(true);
    // Frames 4 and 5: the object is active now, and only the screen change still holds the wait.
    s.t.Frames(2);
    EXPECT_TRUE(s.j.empty()) << "still changing";
    changing = false;  // the change ends in frame 5; the wait is met in frame 6
    s.t.Frames(1);
    EXPECT_TRUE(s.j.empty());
    // Relative times count from the frame in which the wait was met, not from its line's own
    // number: 6 + 2 puts the click in frame 8.
    s.t.Frames(2);
    EXPECT_EQ(s.j, (Journal{"8 cell:Enter", "8 cell:Down", "8 cell:Up", "8 cell:Click", "8 cell:Exit"}));
    // 0.1 s after frame 8 at 1/60 s a frame: frame 14.
    std::vector<int> keyFrames;
    for (int f = 9; f <= 16; ++f) {
        s.t.Frames(1);
        if (engine::Input::GetKeyUp("A")) keyFrames.push_back(f);
    }
    EXPECT_EQ(keyFrames, (std::vector<int>{14}));
    EXPECT_TRUE(engine::Input::System().FinishScript());
}

TEST(InputScript, AnUnmetWaitIsAnErrorNamingItsLine) {
    {
        PathScene s;
        s.Play("# waits for ever\n1 wait Board/Gone\n+1 click Board/Cell\n");
        // At 60 frames a second the limit of 60 s is 3600 frames. This stops one short, where the
        // wait must still be pending without an error; the two frames below carry it past the
        // limit.
        s.t.Frames(60 * 60 - 1);
        EXPECT_EQ(s.t.log.Count(engine::LogType::Error), 0u);
        s.t.Frames(2);
        EXPECT_TRUE(s.t.log.Contains(engine::LogType::Error,
                                     "s.txt:2: 'wait Board/Gone' was not met within 60 s; the rest of the script does not play"));
        EXPECT_FALSE(InputScript::Playing());
        s.t.Frames(5);
        EXPECT_TRUE(s.j.empty()) << "the click below it never plays";
        // A script that was given up counts as failed even though it is no longer playing.
        EXPECT_FALSE(engine::Input::System().FinishScript());
    }
    {
        PathScene s;
        s.Play("1 key A\n+10 click Board/Gone\n");
        // The click falls due in frame 11 and 30 frames are far below the 60 s limit, so it is
        // FinishScript that has to report the entry still pending.
        s.t.Frames(30);
        EXPECT_FALSE(engine::Input::System().FinishScript());
        EXPECT_TRUE(s.t.log.Contains(engine::LogType::Error, "s.txt:2: 'click Board/Gone' was not met by the end of the run"));
    }
}

TEST(InputScript, AScreenshotIsTheFrameDrawnInItsFrameAndAnUnwritableOneAnError) {
    support::TempDir dir{"floe-script-shot"};
    PathScene s;
    auto shot = dir.Path() / "a.png";
    // The folder "no" is never created, so the second screenshot cannot be written.
    std::string text = "2 screenshot " + shot.string() + "\n+1 screenshot " + (dir.Path() / "no" / "b.png").string() + "\n";
    s.Play(text.c_str());
    s.t.Frames(2);
    // The file has to exist as soon as frame 2 is over, not just at the end of the run.
    EXPECT_TRUE(std::filesystem::exists(shot));
    s.t.Frames(1);
    // One failed screenshot is enough to fail the script, although the first was written.
    EXPECT_FALSE(engine::Input::System().FinishScript());
    EXPECT_TRUE(s.t.log.ContainsSubstring("s.txt:2: the screenshot"));
}
