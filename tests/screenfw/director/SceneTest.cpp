// The director's lock, popup stack, queues and curtains, over fixture members and test resolvers
// for the ad gate, the payer flag and the assertions.
#include "engine/input/Input.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "engine/toolkit/ToolkitUIManager.h"
#include "screenfw/director/DirectorFixture.h"

namespace {

using namespace director_test;

TEST_F(Director, NothingRegistered) {
    // The director's lock and the core ScreenLock must go on and off together, so both are read
    // after each call.
    Scene::Lock(true, "");
    EXPECT_TRUE(Scene::IsLocked);
    EXPECT_TRUE(OrvModule::Core::ScreenLock::IsLock());
    Scene::Unlock();
    EXPECT_FALSE(Scene::IsLocked);
    EXPECT_FALSE(OrvModule::Core::ScreenLock::IsLock());
    EXPECT_FALSE(Scene::IsPopupOpen());
    // With no scene, popup or overlay to receive the message, sending reports false and does not
    // fail.
    EXPECT_FALSE(Scene::SendMessage<IHandlerBase>("OnOrientationChanged", {}, false));
    EXPECT_FALSE(Scene::ClosePopup("StorePopup"));
    EXPECT_TRUE(asserts->failed.empty() == false);  // "is not exist."
}

TEST_F(Director, UnregisteredPopupReportsAndOpensNothing) {
    bool called = false;
    // The callback only sets a flag, to prove that a popup that never opened does not report a
    // close either.
    EXPECT_FALSE(Scene::ShowPopup("StorePopup", {}, [&](const engine::Value&) { called = true; }));
    ASSERT_EQ(asserts->failed.size(), 1u);
    EXPECT_EQ(asserts->failed[0], "'StorePopup' popup not found.");
    Scene::QueuePopup("QuestRewardPopup");
    EXPECT_EQ(asserts->failed.back(), "'QuestRewardPopup' popup not found.");
    t.Frames(5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Scene::IsPopupOpen());
    // The refusal happens before anything is pushed, so no half-open entry is left to block later
    // popups.
    EXPECT_TRUE(Scene::_popupStack.empty());
}

TEST_F(Director, SecondPopupStacksAboveTheFirstAndClosingLiftsTheFirstsCurtain) {
    auto* scene = Member_("SceneA");
    // Set directly rather than through ChangeTo, so no transition or lock is running while the
    // popups are tested.
    Scene::currentScene = scene;
    auto* a = Popup("A");
    auto* b = Popup("B");
    // Popups take their camera depth from this base plus their place in the stack: A gets 3 + 0 =
    // 3 and B gets 3 + 1 = 4.
    Scene::popupBaseDepth = 3;
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Depth(a), 3);
    EXPECT_TRUE(Curtained(scene));
    EXPECT_FALSE(Curtained(a));
    EXPECT_TRUE(Journaled("A:OnEnterPopup"));
    EXPECT_TRUE(Journaled("A:OnDidEnterPopup"));
    ASSERT_TRUE(Scene::ShowPopup("B"));
    t.Frames(2);
    EXPECT_EQ(Depth(b), 4);
    EXPECT_TRUE(Curtained(a));
    EXPECT_TRUE(Scene::IsPopupOpen("A"));
    EXPECT_TRUE(Scene::ClosePopup("B"));
    t.Frames(2);
    EXPECT_FALSE(b->activeSelf());
    // Closing B uncovers only the popup right below it. The scene's curtain is checked after A has
    // closed too, when the stack is empty.
    EXPECT_FALSE(Curtained(a));
    EXPECT_EQ(Scene::CurrentPopup(), a);
    EXPECT_TRUE(Scene::ClosePopup("A"));
    t.Frames(2);
    EXPECT_FALSE(Curtained(scene));
    EXPECT_FALSE(Scene::IsPopupOpen());
}

TEST_F(Director, QueuedPopupsFollowInOrderAfterEachCallback) {
    Popup("A");
    for (const char* n : {"Q1", "Q2", "Q3"}) Popup(n);
    std::vector<std::string> order;
    // Builds a close callback for one popup. The name is captured by value because it is gone when
    // note returns, while the shared list is captured by reference and must outlive the callbacks.
    auto note = [&](const std::string& n) { return [&order, n](const engine::Value&) { order.push_back("closed " + n); }; };
    Scene::QueuePopup("A", {}, note("A"));  // an empty stack: opens at once
    EXPECT_EQ(Scene::CurrentPopup()->name(), "A");
    // A is open, so these three wait in the queue instead of stacking on top of it.
    for (const char* n : {"Q1", "Q2", "Q3"}) Scene::QueuePopup(n, {}, note(n));
    t.Frames(2);
    // Each round closes the open popup, and its callback adds a "closed" entry. Two frames later
    // the round adds whatever is open by then, so closing A yields "closed A" and "open Q1", and
    // the last round ends with "none".
    for (const char* n : {"A", "Q1", "Q2", "Q3"}) {
        ASSERT_EQ(Scene::CurrentPopup()->name(), n);
        ASSERT_TRUE(Scene::ClosePopup(n));
        t.Frames(2);
        order.push_back(Scene::IsPopupOpen() ? "open " + Scene::CurrentPopup()->name() : "none");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"closed A", "open Q1", "closed Q1", "open Q2", "closed Q2", "open Q3",
                                               "closed Q3", "none"}));
}

TEST_F(Director, CloseIsRefusedWhileAShowOrACloseRunsAndForAnotherName) {
    Popup("A");
    Popup("B");
    ASSERT_TRUE(Scene::ShowPopup("A"));
    Scene::PopupShowAnimationCount = 1;  // as while a show animation runs
    t.Frames(2);
    EXPECT_FALSE(Scene::ClosePopup("A"));
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Scene.ClosePopup : Another popup is showing."));
    Scene::PopupShowAnimationCount = 0;
    EXPECT_FALSE(Scene::ClosePopup("B"));  // not the top popup: nothing closes
    EXPECT_EQ(asserts->failed.back(), "'B' is not current popup. Current is A");
    EXPECT_EQ(Scene::CurrentPopup()->name(), "A");
    // The flag is set by hand to imitate a close in progress, and it has to be cleared by hand as
    // well, or the final close would be refused too.
    Scene::IsPopupClosing = true;
    EXPECT_FALSE(Scene::ClosePopup("A"));
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Scene.ClosePopup : Another popup is closing."));
    Scene::IsPopupClosing = false;
    // A normal close still works, so none of the refusals above changed the stack.
    EXPECT_TRUE(Scene::ClosePopup("A"));
}

TEST_F(Director, InterstitialGate) {
    auto* a = Popup("A");
    // Yes twice: the ad plays, the popup opens once it closes.
    ads->answers = {true, true};
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_FALSE(a->activeSelf());
    ASSERT_EQ(ads->open.size(), 1u);
    // Calling the stored callback plays the part of the ad being closed; until then the popup
    // stays inactive.
    ads->open[0](true);
    t.Frames(2);
    EXPECT_TRUE(a->activeSelf());
    // Yes, then no: the plain close still runs and calls back.
    ads->answers = {true, false};
    ads->asked = 0;
    bool closed = false;
    // The popup was shown without a callback, so one is attached to its stack entry to observe the
    // close.
    Scene::_popupStack.back().callback = [&](const engine::Value&) { closed = true; };
    ASSERT_TRUE(Scene::ClosePopup("A"));
    t.Frames(2);
    EXPECT_EQ(ads->asked, 2);
    // Still the single ad from the show above: a no to the second question means that no new one
    // is opened.
    EXPECT_EQ(ads->open.size(), 1u);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(closed);
    // Yes, then no, on show: the popup opens all the same.
    ads->asked = 0;
    // Setting the asked counter back to zero replays the same two answers from the start, this
    // time for a show.
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_TRUE(a->activeSelf());
    // A payer is never asked.
    ASSERT_TRUE(Scene::ClosePopup("A"));
    t.Frames(2);
    payer->rich = true;
    ads->asked = 0;
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    EXPECT_EQ(ads->asked, 0);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(Director, LockCurtainsThePopupElseTheSceneAndActiveOverlays) {
    auto* scene = Member_("SceneA");
    auto* shown = Member_("OverlayA");
    auto* hidden = Member_("OverlayB");
    hidden->SetActive(false);
    Scene::currentScene = scene;
    // The registry is filled directly with one active and one inactive overlay, because a lock is
    // meant to curtain only the active ones.
    Scene::_overlayCache = {{"OverlayA", shown}, {"OverlayB", hidden}};
    Scene::Lock("Buying...");
    EXPECT_TRUE(Curtained(scene));
    EXPECT_TRUE(Curtained(shown));
    EXPECT_FALSE(Curtained(hidden));
    EXPECT_EQ(OrvModule::Core::ScreenLock::Text(), "Buying...");
    Scene::Lock();
    // Two locks have been set by now, and this one call releases both.
    Scene::Unlock();  // not counted
    EXPECT_FALSE(Scene::IsLocked);
    EXPECT_FALSE(Curtained(scene));
    EXPECT_FALSE(Curtained(shown));

    auto* a = Popup("A");
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    // With a popup open the lock puts its curtain on the popup. Unlock then takes away just that
    // one, since the scene's belongs to the open popup.
    Scene::Lock();
    EXPECT_TRUE(Curtained(a));
    Scene::Unlock();
    EXPECT_FALSE(Curtained(a));
    EXPECT_TRUE(Curtained(scene));  // still under the open popup
}

TEST_F(Director, CurtainCoversTheMembersCamera) {
    auto* plain = Member_("Plain");
    Scene::SetCurtain(plain, true);
    engine::Camera* cam = Scene::GetCamera(plain);
    EXPECT_FLOAT_EQ(CurtainBox(plain)->size.x, cam->aspect() * 5 * 2 * 1.2f);
    // The camera's half height of 5 gives a view 10 high, and the 1.2 margin makes the curtain 12.
    // The width follows the same way from the aspect: 0.5 would give 6.
    EXPECT_FLOAT_EQ(CurtainBox(plain)->size.y, 12.f);
    EXPECT_FLOAT_EQ(CurtainBox(plain)->size.z, 1.2f);

    for (auto origin : {engine::ToolkitCamera::OrthographicOrigin::Center,
                        engine::ToolkitCamera::OrthographicOrigin::BottomLeft}) {
        auto* kitMember = Member_("Kit");
        auto* kit = Scene::GetCamera(kitMember)->gameObject().AddComponent<engine::ToolkitCamera>();
        kit->orthographicOrigin = origin;
        Scene::SetCurtain(kitMember, true);
        engine::Rect e = kit->ScreenExtents();
        engine::BoxCollider* box = CurtainBox(kitMember);
        EXPECT_FLOAT_EQ(box->size.x, e.width * 1.2f);
        EXPECT_FLOAT_EQ(box->size.y, e.height * 1.2f);
        bool bottomLeft = origin == engine::ToolkitCamera::OrthographicOrigin::BottomLeft;
        // The centre is taken from the view without the margin, so the extra fifth is shared by
        // both sides: a view 100 wide gets a box from -10 to 110.
        EXPECT_FLOAT_EQ(box->center.x, bottomLeft ? e.width / 2 : 0);
        EXPECT_FLOAT_EQ(box->center.y, bottomLeft ? e.height / 2 : 0);
        EXPECT_TRUE(Curtained(kitMember));
    }
}

TEST_F(Director, MemberWithoutItsPartsIsReportedAndLeftAlone) {
    // Each of the three members lacks exactly one part: the handler, the camera or the curtain.
    auto* noHandler = Member_("NoHandler", false);
    auto* noCam = Member_("NoCam", true, false);
    auto* noCurtain = Member_("NoCurtain", true, true, false);
    for (auto* m : {noHandler, noCam, noCurtain}) {
        // Cleared in every round, so that each member has to produce a report of its own.
        asserts->failed.clear();
        Scene::SetCurtain(m, true);
        EXPECT_FALSE(asserts->failed.empty()) << m->name();
    }
    EXPECT_FALSE(Curtained(noHandler));
    EXPECT_FALSE(Curtained(noCam));
    EXPECT_EQ(Scene::GetCamera(noCam), nullptr);
}

TEST_F(Director, EscapeGoesToThePopupElseTheSceneElseWarns) {
    Scene::Escape();
    EXPECT_TRUE(t.log.Contains(engine::LogType::Warning, "Escape : Does not response any scene or popup."));
    Scene::currentScene = Member_("SceneA");
    Scene::Escape();
    EXPECT_TRUE(Journaled("SceneA:OnEscape"));
    Popup("A");
    ASSERT_TRUE(Scene::ShowPopup("A"));
    t.Frames(2);
    Scene::Escape();
    EXPECT_TRUE(Journaled("A:OnEscape"));
    // Still one after the second Escape, so an open popup takes the key and the scene below does
    // not receive it as well.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SceneA:OnEscape"), 1);
}

TEST_F(Director, BackKeyActsAtMostOncePerSecondAndNeverWhileLocked) {
    engine::GameObject::Create("ui")->AddComponent<engine::ToolkitUIManager>();
    Scene::currentScene = Member_("SceneA");
    Scene::EnableAndroidEscapeEvent(true);
    Scene::EnableAndroidEscapeEvent(true);  // subscribed once, not twice
    auto escapes = [&] { return std::count(journal.begin(), journal.end(), "SceneA:OnEscape"); };
    auto press = [&] {
        // The press is only queued here; the frame that follows lets it be handled.
        engine::Input::PressBack();
        t.Frames(1);
    };
    t.Frames(60);  // a second has passed since the start
    press();
    EXPECT_EQ(escapes(), 1);
    t.Frames(30);
    press();  // half a second later: too soon
    EXPECT_EQ(escapes(), 1);
    t.Frames(30);
    Scene::Lock();
    press();
    EXPECT_EQ(escapes(), 1);  // locked
    Scene::Unlock();
    // This press comes about 63 frames after the accepted one but only one frame after the locked
    // one. That it works shows that refused presses do not restart the one-second wait.
    press();
    EXPECT_EQ(escapes(), 2);
    Scene::EnableAndroidEscapeEvent(false);
    // Waits out the full second, so that only the removed subscription can be what stops the next
    // press.
    t.Frames(60);
    press();
    EXPECT_EQ(escapes(), 2);
}

}  // namespace
