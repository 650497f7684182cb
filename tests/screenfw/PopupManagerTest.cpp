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

std::vector<std::string> journal;

class JournalPopup : public PopupHandler {
  public:
    void OnWillEnter(const engine::Value&) override { Note("WillEnter"); }
    void OnDidEnter(const engine::Value&) override { Note("DidEnter"); }
    void OnWillLeave() override { Note("WillLeave"); }
    void OnDidLeave() override { Note("DidLeave"); }

  private:
    void Note(const char* what) { journal.push_back(GetName() + ":" + what + (IsActive() ? "+" : "-")); }
};

// Ten frames in, ten frames out.
class FramesAnimation : public engine::Component, public IPopupAnimation {
  public:
    engine::Routine AnimationIn() override { co_await engine::WaitFrames(10); }
    engine::Routine AnimationOut() override { co_await engine::WaitFrames(10); }
};

class PopupManagerTest : public support::ServicesTest {
  protected:
    PopupManagerTest() {
        journal.clear();
        PopupManager::Clear();
        PopupManager::ClearPopups();
    }
    ~PopupManagerTest() override { PopupManager::Clear(); }

    // A popup parent holding the named popups; names ending in "~" animate (the mark is dropped).
    engine::GameObject* Parent(const std::vector<std::string>& names) {
        auto root = engine::GameObject::Create("Popups");
        root->SetActive(false);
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
    std::string Top() {
        PopupHandler* top = PopupManager::CurrentPopup();
        return top ? top->GetName() : "";
    }
};

TEST_F(PopupManagerTest, WithoutAnimationShowAndCloseEndInsideTheirCalls) {
    Parent({"A", "B"});
    EXPECT_EQ(PopupManager::GetPopupCount(), 2);
    EXPECT_EQ(Top(), "");
    std::vector<std::string> results;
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
    Frames(11);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(journal.back(), "A:DidEnter+");
    ASSERT_TRUE(PopupManager::Show("B"));
    EXPECT_EQ(Top(), "B");
    PopupManager::Close();
    PopupManager::Close();  // A, with its animation
    EXPECT_EQ(Top(), "");
    EXPECT_TRUE(PopupManager::IsChanging());
    EXPECT_EQ(journal.back(), "A:WillLeave+");
    Frames(11);
    EXPECT_FALSE(PopupManager::IsChanging());
    EXPECT_EQ(journal.back(), "A:DidLeave+");
}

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
    ClearAnimationHandler::CreateParent();
    Parent({"Pause"});
    int closed = 0;
    ASSERT_TRUE(
        PopupManager::Show(ClearAnimationHandler::NAME, [&closed](const engine::Value&) { ++closed; }));
    Frames(40);
    EXPECT_EQ(Top(), ClearAnimationHandler::NAME);
    Frames(3);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(closed, 1);

    // Another popup on top: the banner waits for it instead of closing it.
    ASSERT_TRUE(
        PopupManager::Show(ClearAnimationHandler::NAME, [&closed](const engine::Value&) { ++closed; }));
    ASSERT_TRUE(PopupManager::Show("Pause"));
    Frames(120);
    EXPECT_EQ(Top(), "Pause");
    EXPECT_EQ(closed, 1);
    PopupManager::Close();
    Frames(2);
    EXPECT_EQ(Top(), "");
    EXPECT_EQ(closed, 2);
}

}  // namespace
