// The popup stack: opening by name, closing from the top with the close callback, one change at a
// time while an animation runs, and popups that leave with their scene; and the clear banner that
// closes itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "screenfw/PopupHandler.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screens/ClearAnimationHandler.h"
#include "support/Services.h"

namespace {

// Shared by the popups of the first half and outliving a single test, so the fixture empties it.
// The second half writes screen_test::journal in full because the plain name means this one.
std::vector<std::string> journal;

// Records the order of the callbacks and the active state at each, such as "A:WillEnter-" for a
// popup not yet active. The parameter is not recorded.
class JournalPopup : public PopupHandler {
  public:
    void OnWillEnter(const engine::Value&) override { Note("WillEnter"); }
    void OnDidEnter(const engine::Value&) override { Note("DidEnter"); }
    void OnWillLeave() override { Note("WillLeave"); }
    void OnDidLeave() override { Note("DidLeave"); }

  private:
    // The flag is read at the moment of the call, which is what lets a test see on which side of
    // the activation a callback ran.
    void Note(const char* what) { journal.push_back(GetName() + ":" + what + (IsActive() ? "+" : "-")); }
};

// Ten frames in, ten frames out.
class FramesAnimation : public engine::Component, public IPopupAnimation {
  public:
    // The tests below step 11 frames, one more than this wait, so that the callback following the
    // animation has run too.
    engine::Routine AnimationIn() override { co_await engine::WaitFrames(10); }
    engine::Routine AnimationOut() override { co_await engine::WaitFrames(10); }
};

class PopupManagerTest : public support::ServicesTest {
  protected:
    // The popup manager is used through static calls, so its state would carry over from one test
    // to the next. The fixture clears it on both ends.
    PopupManagerTest() {
        journal.clear();
        PopupManager::Clear();
        PopupManager::ClearPopups();
    }
    ~PopupManagerTest() override { PopupManager::Clear(); }

    // A popup parent holding the named popups; names ending in "~" animate (the mark is dropped).
    engine::GameObject* Parent(const std::vector<std::string>& names) {
        // The root stays inactive until its popups and then the PopupParent are in place; woken
        // earlier, the parent could not find children that do not exist yet.
        auto root = engine::GameObject::Create("Popups");
        root->SetActive(false);
        // Taken by value because the mark is cut off: "A~" registers as "A" with an animation. A
        // name must not be empty, since its last character is read.
        for (std::string name : names) {
            const bool animated = name.back() == '~';
            if (animated) name.pop_back();
            auto go = engine::GameObject::Create(name, root.get());
            go->AddComponent<JournalPopup>();
            if (animated) go->AddComponent<FramesAnimation>();
        }
        root->AddComponent<PopupParent>();
        root->SetActive(true);
        return root.get();
    }
    // No open popup reads as an empty name, so the tests can compare without checking for null.
    std::string Top() {
        PopupHandler* top = PopupManager::CurrentPopup();
        return top ? top->GetName() : "";
    }
};

// With no animation to wait for, a change has ended when its call returns, so no frames are
// stepped. A popup becomes active between WillEnter and DidEnter and, unlike an overlay, is still
// active at DidLeave.
TEST_F(PopupManagerTest, WithoutAnimationShowAndCloseEndInsideTheirCalls) {
    Parent({"A", "B"});
    EXPECT_EQ(PopupManager::GetPopupCount(), 2);
    EXPECT_EQ(Top(), "");
    std::vector<std::string> results;
    // Notes whether a result came, not which one; A opens with 7, so "value" would betray the
    // opening parameter being handed back.
    auto remember = [&results](const engine::Value& v) { results.push_back(v.IsNone() ? "none" : "value"); };
    ASSERT_TRUE(PopupManager::Show("A", engine::Value(7), remember));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:WillEnter-", "A:DidEnter+"}));
    EXPECT_EQ(Top(), "A");
    ASSERT_TRUE(PopupManager::Show("B"));
    EXPECT_EQ(Top(), "B");
    EXPECT_EQ(PopupManager::GetPopupStackCount(), 2);

    journal.clear();
    PopupManager::Close();
    EXPECT_EQ(journal, (std::vector<std::string>{"B:WillLeave+", "B:DidLeave+"}));
    EXPECT_EQ(Top(), "A");
    EXPECT_TRUE(results.empty()) << "B had no callback";
    // The result is the one given to Close, not the parameter A opened with.
    PopupManager::Close();
    EXPECT_EQ(results, (std::vector<std::string>{"none"}));
    EXPECT_EQ(Top(), "");
    EXPECT_FALSE(PopupManager::IsChanging());
}

TEST_F(PopupManagerTest, DroppedRequestsAreReportedAndNeverCallBack) {
    Parent({"A"});
    int calls = 0;
    // Passed to the two refused calls and not to the accepted one. Closing A must then leave the
    // count at 0, which shows that a refused callback is not attached to the popup already open.
    auto count = [&calls](const engine::Value&) { ++calls; };
    EXPECT_FALSE(PopupManager::Show("Nope", count));
    EXPECT_TRUE(Log().ContainsSubstring("POPUP NOT EXIST: Nope"));
    ASSERT_TRUE(PopupManager::Show("A"));
    EXPECT_FALSE(PopupManager::Show("A", count));
    EXPECT_TRUE(Log().ContainsSubstring("Target Popup is Active Already."));
    PopupManager::Close();
    EXPECT_EQ(calls, 0);
    // A close with nothing open is reported and changes nothing.
    PopupManager::Close();
    EXPECT_TRUE(Log().ContainsSubstring("PopupManager.Close : no popup is open."));
    // A name registered twice keeps its first popup.
    Parent({"A"});
    EXPECT_TRUE(Log().ContainsSubstring("a popup named A is registered already"));
    EXPECT_EQ(PopupManager::GetPopupCount(), 1);
}

TEST_F(PopupManagerTest, OneChangeAtATimeWhileAnAnimationRuns) {
    Parent({"A~", "B"});
    ASSERT_TRUE(PopupManager::Show("A"));
    EXPECT_EQ(Top(), "A") << "on the stack from the start of its change";
    EXPECT_TRUE(PopupManager::IsChanging());
    EXPECT_FALSE(PopupManager::Show("B"));
    EXPECT_TRUE(Log().ContainsSubstring("Popup IsChanging"));
    PopupManager::Close();  // ignored while the change runs
    EXPECT_EQ(Top(), "A");
    // Ten frames of animation and one to spare; DidEnter is written once the animation has ended.
    Frames(11);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(journal.back(), "A:DidEnter+");
    ASSERT_TRUE(PopupManager::Show("B"));
    EXPECT_EQ(Top(), "B");
    PopupManager::Close();
    // This second close is accepted because B has no animation and its change ended inside the
    // first call. A leaves the stack as its close begins, so Top is already empty while IsChanging
    // is still true.
    PopupManager::Close();  // A, with its animation
    EXPECT_EQ(Top(), "");
    EXPECT_TRUE(PopupManager::IsChanging());
    EXPECT_EQ(journal.back(), "A:WillLeave+");
    Frames(11);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(journal.back(), "A:DidLeave+");
}

// Destroying the parent removes the open popup from the stack and its name from the registry, so a
// later Show is refused instead of reaching a destroyed object.
TEST_F(PopupManagerTest, PopupsLeaveWithTheirScene) {
    engine::GameObject* root = Parent({"A"});
    ASSERT_TRUE(PopupManager::Show("A"));
    engine::GameObject::Destroy(root);
    Frames(1);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(PopupManager::GetPopupCount(), 0);
    EXPECT_FALSE(PopupManager::Show("A"));
}

TEST_F(PopupManagerTest, TheClearBannerClosesItselfOnceItIsOnTop) {
    // The banner and Pause come from two parents, whose names are all open to the same Show.
    ClearAnimationHandler::CreateParent();
    Parent({"Pause"});
    int closed = 0;
    ASSERT_TRUE(
        PopupManager::Show(ClearAnimationHandler::NAME, [&closed](const engine::Value&) { ++closed; }));
    Frames(40);
    EXPECT_EQ(Top(), ClearAnimationHandler::NAME);
    // The banner closes by itself somewhere in frames 41 to 43, and its callback runs once.
    Frames(3);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(closed, 1);

    // Another popup on top: the banner waits for it instead of closing it.
    ASSERT_TRUE(
        PopupManager::Show(ClearAnimationHandler::NAME, [&closed](const engine::Value&) { ++closed; }));
    ASSERT_TRUE(PopupManager::Show("Pause"));
    // Far longer than the 43 frames that were enough when it was alone. The banner must neither
    // close Pause nor leave from underneath it; two frames after Pause is gone it closes.
    Frames(120);
    EXPECT_EQ(Top(), "Pause");
    EXPECT_EQ(closed, 1);
    PopupManager::Close();
    Frames(2);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(closed, 2);
}

}  // namespace

// The whole popup framework on the shared screen fixture: sorting, the queue, the back key,
// CloseByName and CloseAll, the global animation, Clear, the reported caller errors and the trace.
#include <optional>

#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"
#include "screenfw/ScreenFixture.h"

namespace {

using screen_test::Lines;
using screen_test::ScreenTest;

// Uses the shared ScreenTest world instead of the local fixture above, and adds helpers to give
// popups drawing layers and read back their orders. Layers has to be called before the popup is
// shown, so that its orders count as the initial ones.
class PopupStackTest : public ScreenTest {
  protected:
    // Gives the popup drawing layers at these orders: canvases, then one sorting group.
    void Layers(const std::string& popup, std::vector<int> canvases, std::optional<int> group = {}) {
        // Goes through the active root because a popup that is not open is hidden, and Find would
        // miss it.
        engine::GameObject* go = &engine::Engine::Get().Find("Popups")->transform().Find(popup)->gameObject();
        for (size_t i = 0; i < canvases.size(); ++i) {
            auto layer = engine::GameObject::Create("layer" + std::to_string(i), go);
            layer->AddComponent<engine::Canvas>()->sortingOrder = canvases[i];
        }
        if (group) go->AddComponent<engine::SortingGroup>()->sortingOrder = *group;
    }
    // Lists canvases first and sorting groups after them, the order in which Layers takes them.
    // Inactive objects are included, so the orders can also be read after a close.
    std::vector<int> Orders(const std::string& popup) {
        std::vector<int> out;
        engine::GameObject* go = &engine::Engine::Get().Find("Popups")->transform().Find(popup)->gameObject();
        for (auto* c : go->GetComponentsInChildren<engine::Canvas>(true)) out.push_back(c->sortingOrder);
        for (auto* g : go->GetComponentsInChildren<engine::SortingGroup>(true)) out.push_back(g->sortingOrder);
        return out;
    }
};

// Opening shifts a popup's orders by one more than the highest order below it, counting at least
// 0. With {0, 5} twice, the first moves by 1 to {1, 6} and the second by 7 to {7, 12}. With {-5,
// -3} the first becomes {-4, -2}; its highest counts as 0, so the next moves by 1.
TEST_F(PopupStackTest, EachPopupSitsOneAboveTheHighestOrderOfThePopupBelow) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> layers;  // per popup, opened in this order
        std::vector<std::vector<int>> open;    // their orders once all are open
    };
    const Case cases[] = {
        {"three at 0", {{0}, {0}, {0}}, {{1}, {2}, {3}}},
        {"0 and 5 over 1 and 6", {{0, 5}, {0, 5}}, {{1, 6}, {7, 12}}},
        {"all negative count as 0", {{-5, -3}, {0}}, {{-4, -2}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScreens();
        std::vector<std::string> names;
        for (size_t i = 0; i < c.layers.size(); ++i) names.push_back("P" + std::to_string(i));
        engine::GameObject* parent = Popups(names);
        for (size_t i = 0; i < c.layers.size(); ++i) Layers(names[i], c.layers[i]);
        for (const auto& name : names) ASSERT_TRUE(PopupManager::Show(name));
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Orders(names[i]), c.open[i]);
        // Closing restores the initial orders and leaves the others alone.
        PopupManager::Close();
        // The closed popup is back at the orders it was given, while the bottom one keeps its
        // shifted ones. Without the reset a reopened popup would climb higher each time.
        EXPECT_EQ(Orders(names.back()), c.layers.back());
        EXPECT_EQ(Orders(names.front()), c.open.front());
        PopupManager::CloseAll();
        // The next case makes another root named Popups, and the helpers look it up by name, so
        // the old one has to be gone first.
        engine::GameObject::Destroy(parent);
        Frames(1);
    }
    // A sorting group is a layer too.
    ResetScreens();
    Popups({"A", "B"});
    Layers("A", {2}, 4);
    Layers("B", {0}, 1);
    ASSERT_TRUE(PopupManager::Show("A"));
    ASSERT_TRUE(PopupManager::Show("B"));
    // The group's 4 moves to 5 and is A's highest order, above the canvas at 3, so B moves by 6: 0
    // becomes 6 and 1 becomes 7.
    EXPECT_EQ(Orders("A"), (std::vector<int>{3, 5}));
    EXPECT_EQ(Orders("B"), (std::vector<int>{6, 7}));
}

TEST_F(PopupStackTest, AShowDuringAnAnimationIsDroppedAndTheNextOneOpensAbove) {
    Popups({"A~", "B"});
    Layers("A", {0});
    Layers("B", {0});
    ASSERT_TRUE(PopupManager::Show("A"));
    int called = 0;
    EXPECT_FALSE(PopupManager::Show("B", [&called](const engine::Value&) { ++called; }));
    EXPECT_TRUE(Log().Contains(engine::LogType::Warning, "Popup IsChanging"));
    Frames(11);
    ASSERT_TRUE(PopupManager::Show("B"));
    // A was raised from 0 to 1, so B lands on 2; the dropped request has not shifted B beforehand.
    EXPECT_EQ(Orders("B"), (std::vector<int>{2}));
    PopupManager::CloseAll();
    Frames(12);
    EXPECT_EQ(called, 0) << "a dropped request never calls back";
}

// Closing a popup runs its callback first and then opens the next in the queue, all inside the one
// Close call as nothing animates. That is why "P closed" comes before "A open". The empty last
// name stands for a drained queue and adds no entry.
TEST_F(PopupStackTest, QueuedPopupsOpenInTurnEachAfterTheCallbackOfTheOneBefore) {
    Popups({"P", "A", "B", "C"});
    std::vector<std::string> order;
    ASSERT_TRUE(PopupManager::Show("P", [&order](const engine::Value&) { order.push_back("P closed"); }));
    for (const char* name : {"A", "B", "C"})
        PopupManager::Queue(name, engine::Value(),
                            [&order, name](const engine::Value&) { order.push_back(std::string(name) + " closed"); });
    EXPECT_EQ(Top(), "P");
    for (const char* expected : {"A", "B", "C", ""}) {
        PopupManager::Close();
        EXPECT_EQ(Top(), expected);
        if (*expected) order.push_back(std::string(expected) + " open");
    }
    EXPECT_EQ(order, (Lines{"P closed", "A open", "A closed", "B open", "B closed", "C open", "C closed"}));
    // Queued with nothing open: opens at once.
    PopupManager::Queue("A");
    EXPECT_EQ(Top(), "A");
}

// The callback opens X before the queue is looked at, so X's change is running when W's turn would
// come. W must be kept rather than dropped, and opens only once X has closed.
TEST_F(PopupStackTest, ACloseCallbackThatOpensAnAnimatedPopupPutsTheWaitingOneBehindIt) {
    Popups({"P", "X~", "W"});
    ASSERT_TRUE(PopupManager::Show("P", [](const engine::Value&) { PopupManager::Show("X"); }));
    PopupManager::Queue("W");
    PopupManager::Close();
    EXPECT_EQ(Top(), "X");
    Frames(11);
    EXPECT_EQ(Top(), "X") << "W waits behind X";
    PopupManager::Close();
    Frames(11);
    EXPECT_EQ(Top(), "W");
}

// Show refuses a popup that is open, but Queue accepts its name. The minus at WillEnter(2) shows
// that A was really hidden in between, not just handed a new parameter.
TEST_F(PopupStackTest, APopupQueuedBehindItselfOpensAgainAfterItCloses) {
    Popups({"A"});
    ASSERT_TRUE(PopupManager::Show("A"));
    EXPECT_FALSE(PopupManager::Show("A"));
    EXPECT_TRUE(Log().Contains(engine::LogType::Warning, "Target Popup is Active Already."));
    PopupManager::Queue("A", engine::Value(2));
    screen_test::journal.clear();
    PopupManager::Close();
    EXPECT_EQ(Top(), "A");
    EXPECT_EQ(screen_test::journal, (Lines{"A:WillLeave+", "A:DidLeave+", "A:WillEnter(2)-", "A:DidEnter(2)+"}));
}

TEST_F(PopupStackTest, TheBackKeyReachesTheTopPopupOnlyAndNotDuringAnAnimation) {
    Pages({"Page"});
    Popups({"A", "B~"});
    PageManager::Change("Page");
    ASSERT_TRUE(PopupManager::Show("A"));
    ASSERT_TRUE(PopupManager::Show("B"));
    screen_test::journal.clear();
    Back();  // B's open animation runs: ignored, not remembered
    Frames(12);
    // Only DidEnter appears after the animation; a remembered key press would have added Escape
    // and WillLeave.
    EXPECT_EQ(screen_test::journal, (Lines{"B:DidEnter(null)+"}));
    EXPECT_EQ(BackKeyStack(), (Lines{"Page", "A", "B"}));
    screen_test::journal.clear();
    Back();
    EXPECT_EQ(screen_test::journal, (Lines{"B:Escape+", "B:WillLeave+", "B:AnimOut"}));
    Frames(11);
    screen_test::journal.clear();
    Back();
    // A has no animation, so its whole close fits in the key press, while B's entry above ended at
    // AnimOut.
    EXPECT_EQ(screen_test::journal, (Lines{"A:Escape+", "A:WillLeave+", "A:DidLeave+"}));
    screen_test::journal.clear();
    Back();
    EXPECT_EQ(screen_test::journal, (Lines{"Page:Escape+"}));
}

TEST_F(PopupStackTest, CloseByNameTakesThatPopupsOwnBackKeyEntry) {
    Pages({"Page"});
    Popups({"A", "B"});
    PageManager::Change("Page");
    // The callback dereferences the string, so A has to be closed with a string result, as it is
    // below.
    ASSERT_TRUE(PopupManager::Show("A", [](const engine::Value& v) { screen_test::journal.push_back("A got " + *v.AsString()); }));
    ASSERT_TRUE(PopupManager::Show("B"));
    PopupManager::CloseByName("A", engine::Value("bye"));
    EXPECT_EQ(PopupManager::StackNames(), (Lines{"B"}));
    // A's entry is taken from the middle of the back-key stack. Removing the top entry instead
    // would leave the key pointing at a closed popup.
    EXPECT_EQ(BackKeyStack(), (Lines{"Page", "B"}));
    EXPECT_EQ(screen_test::journal.back(), "A got bye");
    PopupManager::CloseByName("A");
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "PopupManager.CloseByName : no open popup is named A"));
    EXPECT_EQ(PopupManager::StackNames(), (Lines{"B"}));
}

// Both closes start at frame 22, after two openings of 11 frames, and end together at frame 32;
// one after the other would take until 42. The trace lists the top popup first. The stack count is
// 0 at once, before the animations have run.
TEST_F(PopupStackTest, CloseAllClosesEveryPopupSideBySide) {
    Popups({"A~", "B~"});
    ASSERT_TRUE(PopupManager::Show("A"));
    Frames(11);
    ASSERT_TRUE(PopupManager::Show("B"));
    Frames(11);
    PopupManager::CloseAll(engine::Value(1));
    EXPECT_EQ(PopupManager::GetPopupStackCount(), 0);
    Frames(11);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(LockCount(), 0);
    EXPECT_TRUE(BackKeyStack().empty());
    EXPECT_EQ(Lines(trace.end() - 2, trace.end()),
              (Lines{"screen: frame 32 popup B closed 1", "screen: frame 32 popup A closed 1"}));
}

// Each override serves both bases. The qualified calls reach the inherited frame waits; without
// the qualifier they would call themselves without end.
class EveryPopupAnimation : public screen_test::FramesAnimation, public IGlobalPopupAnimation {
  public:
    // Answers for A's opening and for no closing, so one object covers both the accepted and the
    // declined case.
    bool CanAnimateIn(const std::string& name) override { return name == "A"; }
    bool CanAnimateOut(const std::string&) override { return false; }
    engine::Routine AnimationIn() override { return FramesAnimation::AnimationIn(); }
    engine::Routine AnimationOut() override { return FramesAnimation::AnimationOut(); }
};

TEST_F(PopupStackTest, TheGlobalAnimationStandsInForThePopupsItAnswersFor) {
    Popups({"A", "B"});
    auto holder = engine::GameObject::Create("Global");
    auto* global = holder->AddComponent<EveryPopupAnimation>();
    PopupManager::GlobalAnimation(global);
    ASSERT_TRUE(PopupManager::Show("A"));
    EXPECT_TRUE(PopupManager::IsChanging());
    Frames(11);
    PopupManager::Close();
    // Neither popup has an animation of its own, so a declined request leaves nothing to wait for
    // and the change ends inside the call.
    EXPECT_FALSE(PopupManager::IsChanging()) << "not for A's close";
    ASSERT_TRUE(PopupManager::Show("B"));
    EXPECT_FALSE(PopupManager::IsChanging()) << "not for B";
    // A destroyed global animation is none.
    engine::GameObject::Destroy(holder.get());
    Frames(1);
    // The getter gives null once the holder is destroyed, so a global animation that goes with its
    // scene needs no unsetting.
    EXPECT_EQ(PopupManager::GlobalAnimation(), nullptr);
}

TEST_F(PopupStackTest, ClearForgetsTheStackAndTheQueueButLeavesThePopupShown) {
    Pages({"Page"});
    Popups({"A", "B"});
    PageManager::Change("Page");
    ASSERT_TRUE(PopupManager::Show("A"));
    PopupManager::Queue("B");
    screen_test::journal.clear();
    // Unlike Close, Clear neither hides the popup nor opens what is queued. The leave callbacks
    // still run, so A can let go of what it holds.
    PopupManager::Clear();
    EXPECT_EQ(screen_test::journal, (Lines{"A:WillLeave+", "A:DidLeave+"}));
    EXPECT_EQ(Top(), "");
    EXPECT_TRUE(engine::Engine::Get().Find("A")) << "still shown";
    EXPECT_EQ(BackKeyStack(), (Lines{"Page", "A"})) << "still on the back-key stack";
    // A is still visible but no longer on the stack, so there is nothing to close; the failed call
    // must not bring up B either.
    PopupManager::Close();
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "PopupManager.Close : no popup is open."));
    EXPECT_FALSE(engine::Engine::Get().Find("B")) << "the queued request is gone";
}

TEST_F(PopupStackTest, CallerErrorsAreReportedAndChangeNothing) {
    Popups({"A"});
    PopupManager::Queue("Nope");
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "POPUP NOT EXIST: Nope"));
    EXPECT_EQ(Top(), "");
    // The second parent repeats A ahead of B, so B is registered only if the loop goes on after
    // reporting the duplicate.
    Popups({"A", "B"});
    EXPECT_TRUE(PopupManager::Has("B")) << "registration goes on past the duplicate";
    EXPECT_FALSE(engine::Engine::Get().Find("B")) << "and hides it";
    EscapeButtonHandler::Instance()->PopListener();
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "EscapeButtonHandler.PopListener : the listener list is empty"));
}

// The trace line is written when a change ends, not when it is asked for: shown at frame 0, A is
// logged open at 10; closed at 10, it is logged at 20 with its result printed in JSON form.
TEST_F(PopupStackTest, TheTraceShowsEachPopupOpenedAndClosedWithItsResult) {
    Popups({"A~"});
    ASSERT_TRUE(PopupManager::Show("A"));
    Frames(10);
    PopupManager::Close(engine::Value::Map{{"ok", engine::Value(true)}});
    Frames(10);
    EXPECT_EQ(trace, (Lines{"screen: frame 10 popup A open", "screen: frame 20 popup A closed {\"ok\":true}"}));
}

}  // namespace
