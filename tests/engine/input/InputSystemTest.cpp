/*
 * Checks how queued pointer input becomes pointer hooks on components: which object a press hits,
 * in what order the hooks come, and when a gesture ends as a click or a drag. A test places boxes
 * through the fixture, queues presses, moves and releases with Input, and then steps a frame,
 * which is when the hooks are called. The journal components of a test write to one shared list,
 * so it shows the order of calls across objects as well as within one. Take empties that list, so
 * a step checks just what happened since the last Take.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputBlocker.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"

using engine::GameObject;
using engine::Input;
using engine::PointerEventData;
using engine::Vector3;

namespace {

using Journal = std::vector<std::string>;

// Writes every pointer hook it receives as "label:Hook".
class PointerJournal : public engine::Component {
  public:
    PointerJournal(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    void Update() override {
        if (notesUpdate) Note("Update");
    }
    bool notesUpdate = false;
    PointerEventData last;

  private:
    void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
    Journal* journal_;
    std::string label_;
};

// Throws from the down hook, so a test can see what happens to a receiver that comes after it on
// the same object.
class Thrower : public engine::Component {
  public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

class DataProbe : public engine::Component {
  public:
    void OnPointerUp(const PointerEventData& d) override { up = d; }
    void OnDrag(const PointerEventData& d) override { drags.push_back(d); }
    PointerEventData up;
    std::vector<PointerEventData> drags;
};

// A 1080x1920 screen under a camera 10 units tall at z -10: 192 pixels per world unit, the
// origin at the screen's centre.
struct InputFixture : ::testing::Test {
    floe_test::TestEngine t;
    Journal journal;

    InputFixture() {
        engine::Screen::SetResolution(1080, 1920);
        auto cam = GameObject::Create("camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
    }

    // The collider is flat and size units wide and high: the default 2 covers one unit each way
    // from the centre, or 192 pixels. The object's name is also its journal label, and the caller
    // gets a pointer it does not own.
    GameObject* Box(const std::string& name, Vector3 at, float size = 2, GameObject* parent = nullptr) {
        auto go = GameObject::Create(name, parent);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = {size, size, 0};
        go->AddComponent<PointerJournal>(&journal, name);
        return go.get();
    }
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

TEST_F(InputFixture, PressDragReleaseOnOverlappingObjectsReachesTheFrontOneAndTheOneUnderThePointer) {
    Box("back", {0, 0, 0});
    // At z -1 it is 9 units from the camera and back is 10, so front is hit although both cover
    // the pointer.
    GameObject* front = Box("front", {0, 0, -1});
    Box("other", {0, 3, 0}, 1);
    front->AddComponent<PointerJournal>(&journal, "front2");  // a second receiver, after the first

    Input::PressAtWorld({0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"front:Enter", "front2:Enter", "front:Down", "front2:Down"}));

    // Three units are 576 pixels, well past the 10 pixel drag threshold, so the drag begins in
    // this frame. The pressed object keeps the drag hooks while the pointer is over other, which
    // just hears Enter.
    Input::MoveToWorld({0, 3, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"front:Exit", "front2:Exit", "other:Enter", "front:BeginDrag",
                               "front2:BeginDrag", "front:Drag", "front2:Drag"}));

    // The release goes to front, where the press was, and gives no Click because the gesture
    // became a drag.
    Input::ReleaseAtWorld({0, 3, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"front:Up", "front2:Up", "front:EndDrag", "front2:EndDrag", "other:Exit"}));
}

TEST_F(InputFixture, EqualDistanceGoesToTheObjectLaterInHierarchyOrder) {
    // All three boxes lie 10 units away. The child comes after its parent and last comes after
    // both, so last takes the hit.
    GameObject* parent = Box("first", {0, 0, 0});
    Box("child", {0, 0, 0}, 2, parent);
    Box("last", {0, 0, 0});
    Input::PressAtWorld({0, 0, 0});
    Input::ReleaseAtWorld({0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"last:Enter", "last:Down", "last:Up", "last:Click", "last:Exit"}));
}

TEST_F(InputFixture, OnlyEnabledCollidersOfActiveObjectsAndEnabledComponentsReceive) {
    struct Case {
        const char* what;
        void (*setup)(GameObject* front, GameObject* back);
        Journal expected;
    };
    // Disabling a collider lets the press through to back, but disabling the front journal does
    // not: the front collider still takes the hit, so no Down is noted at all.
    const Case cases[] = {
        {"front collider disabled",
         [](GameObject* f, GameObject*) { f->GetComponent<engine::BoxCollider>()->SetEnabled(false); },
         {"back:Down"}},
        {"front object inactive", [](GameObject* f, GameObject*) { f->SetActive(false); }, {"back:Down"}},
        {"front journal disabled",
         [](GameObject* f, GameObject*) { f->GetComponent<PointerJournal>()->SetEnabled(false); },
         {}},
        {"both colliders disabled",
         [](GameObject* f, GameObject* b) {
             f->GetComponent<engine::BoxCollider>()->SetEnabled(false);
             b->GetComponent<engine::BoxCollider>()->SetEnabled(false);
         },
         {}},
        {"no collider at all",
         [](GameObject* f, GameObject* b) {
             GameObject::DestroyImmediate(f->GetComponent<engine::BoxCollider>());
             GameObject::DestroyImmediate(b->GetComponent<engine::BoxCollider>());
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* back = Box("back", {0, 0, 0});
        GameObject* front = Box("front", {0, 0, -1});
        c.setup(front, back);
        Input::PressAtWorld({0, 0, 0});
        t.Frames(1);
        Journal downs;
        for (auto& e : Take())
            if (e.ends_with(":Down")) downs.push_back(e);
        EXPECT_EQ(downs, c.expected);
        // Ends the gesture and drops what it noted, so the next case starts with the pointer up
        // and an empty journal.
        Input::ReleaseAtWorld({0, 0, 0});
        t.Frames(1);
        Take();
        GameObject::Destroy(back);
        GameObject::Destroy(front);
        t.Frames(1);
    }
}

TEST_F(InputFixture, AnObjectThatLosesItsColliderOrGoesInactiveMidGestureHearsNoMore) {
    GameObject* a = Box("a", {0, 0, 0});
    Input::PressAtWorld({0, 0, 0});
    t.Frames(1);
    Take();
    // The press is still held here. The move of 1.5 units is 288 pixels, enough for a drag, yet
    // neither a drag, an Exit nor an Up is noted.
    a->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Input::MoveToWorld({0, 1.5f, 0});
    Input::ReleaseAtWorld({0, 1.5f, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), Journal{});

    a->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    Input::PressAtWorld({0, 0, 0});
    t.Frames(1);
    a->SetActive(false);
    Input::ReleaseAtWorld({0, 0, 0});
    t.Frames(1);
    // The journal was not taken after the press, so this list covers both frames: the press was
    // heard, the release was not.
    EXPECT_EQ(Take(), (Journal{"a:Enter", "a:Down"}));
}

TEST_F(InputFixture, ClickOnlyWhenReleasedOnThePressedObjectWithoutDragging) {
    struct Case {
        const char* what;
        Vector3 releaseAt;  // world; the press is at the origin
        // Sideways move made before the release, 0 for none. 9 pixels stay under the threshold; 40
        // cross it but stay on the object, whose edge is 192 pixels from the centre.
        float moveFirstPixels;
        bool click, drag;
    };
    // 192 px per unit; the threshold is 10 px.
    const Case cases[] = {
        {"still", {0, 0, 0}, 0, true, false},
        {"wobble under the threshold", {0, 0, 0}, 9, true, false},
        {"drag within the object", {0, 0, 0}, 40, false, true},
        {"release on another object", {0, 3, 0}, 0, false, true},
        {"release on empty space", {2.5f, -4, 0}, 0, false, true},
    };
    Box("a", {0, 0, 0});
    Box("b", {0, 3, 0}, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Press({540, 960});
        if (c.moveFirstPixels > 0) Input::Move({540 + c.moveFirstPixels, 960});
        // In the 40 pixel case this brings the pointer back to the start, and it still counts as a
        // drag: once begun, a drag does not turn back into a click.
        Input::ReleaseAtWorld(c.releaseAt);
        t.Frames(1);
        Journal j = Take();
        auto has = [&](const char* e) { return std::find(j.begin(), j.end(), e) != j.end(); };
        EXPECT_EQ(has("a:Click"), c.click);
        EXPECT_EQ(has("a:BeginDrag"), c.drag);
        EXPECT_EQ(has("a:EndDrag"), c.drag);
        EXPECT_TRUE(has("a:Up"));  // the release always reaches the pressed object
    }
}

TEST_F(InputFixture, OneGestureAtATime) {
    Box("a", {0, 0, 0});
    Box("b", {0, 3, 0}, 1);
    // The extra presses come while the first is held, so b hears nothing, not even Enter, and the
    // release ends a's gesture with a normal click.
    Input::PressAtWorld({0, 0, 0});
    Input::PressAtWorld({0, 3, 0});  // a second finger
    Input::Press({540, 960}, 1);     // another button never starts a gesture
    Input::ReleaseAtWorld({0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"a:Enter", "a:Down", "a:Up", "a:Click", "a:Exit"}));
}

TEST_F(InputFixture, EventDataCarriesPressAndCurrentPositions) {
    GameObject* a = Box("a", {0, 0, 0});
    auto* probe = a->AddComponent<DataProbe>();
    Input::Press({540, 960});
    Input::Move({560, 960});
    Input::Move({580, 970});
    Input::Release({580, 970});
    t.Frames(1);
    ASSERT_EQ(probe->drags.size(), 2u);
    // Delta counts from the previous move, not from the press: 580 - 560 and 970 - 960.
    EXPECT_EQ(probe->drags[1].delta, (engine::Vector2{20, 10}));
    EXPECT_TRUE(probe->drags[0].dragging);
    EXPECT_EQ(probe->up.pressScreenPosition, (engine::Vector2{540, 960}));
    EXPECT_EQ(probe->up.screenPosition, (engine::Vector2{580, 970}));
    // The pointer ends 40 pixels right of the centre, and 40 / 192 is about 0.208 units.
    EXPECT_NEAR(probe->up.worldPosition.x, 40.f / 192.f, 1e-5);
    EXPECT_NEAR(probe->up.pressWorldPosition.x, 0, 1e-5);
}

TEST_F(InputFixture, AThrowingReceiverIsLoggedAndTheNextStillHearsTheEvent) {
    auto a = GameObject::Create("a");
    a->AddComponent<engine::BoxCollider>()->size = {2, 2, 0};
    // Added before the journal, so its exception comes first; the journal's Down entry shows that
    // the hooks went on after it.
    a->AddComponent<Thrower>();
    a->AddComponent<PointerJournal>(&journal, "a");
    Input::PressAtWorld({0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"a:Enter", "a:Down"}));
    EXPECT_EQ(t.log.Count(engine::LogType::Exception), 1u);
}

TEST_F(InputFixture, PointerEventsArriveBeforeThatFramesUpdate) {
    GameObject* a = Box("a", {0, 0, 0});
    t.Frames(1);  // Start has run
    a->GetComponent<PointerJournal>()->notesUpdate = true;
    Input::PressAtWorld({0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"a:Enter", "a:Down", "a:Update"}));
}

TEST_F(InputFixture, ABlockerTakesEveryGestureUntilItGoes) {
    GameObject* a = Box("a", {0, 0, 0});
    auto curtain = GameObject::Create("curtain");
    // The curtain has no collider, so the events it gets come from the blocker and not from a hit.
    curtain->AddComponent<PointerJournal>(&journal, "curtain");
    auto* blocker = curtain->AddComponent<engine::InputBlocker>();
    EXPECT_EQ(engine::InputBlocker::Active(), blocker);

    Input::PressOn(*a);
    Input::ReleaseOn(*a);
    t.Frames(1);
    EXPECT_EQ(Take(),
              (Journal{"curtain:Enter", "curtain:Down", "curtain:Up", "curtain:Click", "curtain:Exit"}));

    curtain->SetActive(false);
    // Going inactive lifts the block at once, before a frame has run.
    EXPECT_FALSE(engine::InputBlocker::IsBlocking());
    Input::PressOn(*a);
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"a:Enter", "a:Down"}));

    // A blocker that comes up mid-gesture ends it for the object below.
    curtain->SetActive(true);
    Input::MoveToWorld({0, 0.5f, 0});
    Input::ReleaseOn(*a);
    t.Frames(1);
    for (const auto& e : Take()) EXPECT_FALSE(e.starts_with("a:")) << e;

    GameObject::Destroy(curtain);
    t.Frames(1);
    Input::PressOn(*a);
    Input::ReleaseOn(*a);
    t.Frames(1);
    EXPECT_EQ(Take(), (Journal{"a:Enter", "a:Down", "a:Up", "a:Click", "a:Exit"}));
}

TEST_F(InputFixture, NoCameraNoHits) {
    Box("a", {0, 0, 0});
    GameObject::DestroyImmediate(t.engine.Find("camera"));
    Input::Press({540, 960});
    Input::Release({540, 960});
    t.Frames(1);
    EXPECT_EQ(Take(), Journal{});
    // Placing a world point on the screen needs the camera, so the error is logged in the call
    // itself, with no frame in between.
    Input::PressAtWorld({0, 0, 0});
    EXPECT_TRUE(
        t.log.Contains(engine::LogType::Error,
                       "Input: no main camera to place a world point on the screen; the event was dropped"));
}

}  // namespace
