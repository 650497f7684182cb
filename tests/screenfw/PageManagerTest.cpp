// Page changes: the callback order and active flags, the back-key stack's bottom entry, changes
// dropped while one runs, transitions, an unknown name, duplicate names, and the trace.
#include <gtest/gtest.h>

#include "screenfw/ScreenFixture.h"

namespace {

using namespace screen_test;

class PageManagerTest : public ScreenTest {};

// A page is already active at WillEnter, unlike a popup or an overlay, whose WillEnter runs before
// activation. It is still active at DidLeave and is hidden after that.
TEST_F(PageManagerTest, TheFirstChangeEntersAPageThatWasHiddenAndMakesItTheOnlyBackKeyListener) {
    engine::GameObject* parent = Pages({"LevelScene", "PlayScene"});
    EXPECT_EQ(PageManager::GetPageCount(), 2);
    for (auto* page : parent->GetComponentsInChildren<PageHandler>(true)) EXPECT_FALSE(page->gameObject().activeSelf());

    PageManager::Change("LevelScene", engine::Value());
    // No transition: the whole change ran inside the call.
    EXPECT_EQ(TakeJournal(), (Lines{"LevelScene:WillEnter(null)+", "LevelScene:DidEnter(null)+"}));
    EXPECT_EQ(Page(), "LevelScene");
    EXPECT_FALSE(PageManager::IsChanging());
    EXPECT_EQ(BackKeyStack(), (Lines{"LevelScene"}));
    EXPECT_EQ(LockCount(), 0);
    EXPECT_FALSE(OrvModule::Core::ScreenLock::IsLock());
    EXPECT_EQ(trace, (Lines{"screen: frame 0 page LevelScene null"}));

    // The parameter reaches only the new page's enter callbacks.
    engine::Value::Array param{engine::Value(3), engine::Value::Array{engine::Value(true), engine::Value()}};
    PageManager::Change("PlayScene", engine::Value(param));
    EXPECT_EQ(TakeJournal(), (Lines{"LevelScene:WillLeave+", "LevelScene:DidLeave+", "PlayScene:WillEnter([3,[true,null]])+",
                                    "PlayScene:DidEnter([3,[true,null]])+"}));
    // Find passes over inactive objects, so a failed search means the old page was hidden, not
    // that it was destroyed.
    EXPECT_FALSE(engine::Engine::Get().Find("LevelScene"));
    EXPECT_EQ(BackKeyStack(), (Lines{"PlayScene"}));
    EXPECT_EQ(trace.back(), "screen: frame 0 page PlayScene [3,[true,null]]");
}

// DidEnter still belongs to A's change, so the request for B meets a change in progress and is
// dropped. Code that must move on from DidEnter has to wait until the change has ended.
TEST_F(PageManagerTest, AChangeFromTheEnteringPagesDidEnterIsDropped) {
    engine::GameObject* parent = Pages({"A", "B"});
    parent->transform().Find("A")->gameObject().GetComponent<JournalPage>()->onDidEnter = [] {
        PageManager::Change("B");
    };
    PageManager::Change("A");
    EXPECT_EQ(Page(), "A");
    EXPECT_EQ(TakeJournal(), (Lines{"A:WillEnter(null)+", "A:DidEnter(null)+"}));
}

// Naming the current page is not a no-op: it runs the full leave and enter sequence with the new
// parameter, and the back-key stack still ends with one entry for the page.
TEST_F(PageManagerTest, ChangingToTheCurrentPageLeavesAndEntersItAgain) {
    Pages({"A"});
    PageManager::Change("A");
    TakeJournal();
    PageManager::Change("A", engine::Value(1));
    EXPECT_EQ(TakeJournal(),
              (Lines{"A:WillLeave+", "A:DidLeave+", "A:WillEnter(1)+", "A:DidEnter(1)+"}));
    EXPECT_EQ(BackKeyStack(), (Lines{"A"}));
}

TEST_F(PageManagerTest, AChangeWhilePopupsAreOpenReplacesOnlyTheBottomBackKeyEntry) {
    Pages({"A", "B"});
    Popups({"P", "Q"});
    PageManager::Change("A");
    ASSERT_TRUE(PopupManager::Show("P"));
    ASSERT_TRUE(PopupManager::Show("Q"));
    // The page's listener sits at the bottom of the back-key stack, so B takes A's place there and
    // the popup entries above keep their order. The key press that follows must therefore reach Q
    // and not the new page.
    PageManager::Change("B");
    EXPECT_EQ(PopupManager::StackNames(), (Lines{"P", "Q"}));
    EXPECT_EQ(BackKeyStack(), (Lines{"B", "P", "Q"}));
    TakeJournal();
    Back();
    EXPECT_EQ(TakeJournal(), (Lines{"Q:Escape+", "Q:WillLeave+", "Q:DidLeave+"}));
}

TEST_F(PageManagerTest, ATransitionRunsBetweenTheLeaveAndTheEnterCallbacks) {
    Pages({"A", "B"});
    PageManager::Change("A");
    TakeJournal();
    // The transition has to be set before Change; A was entered without one, so its change ended
    // inside the call.
    PageManager::Transition(std::make_shared<FramesTransition>());
    PageManager::Change("B", engine::Value("x"));
    EXPECT_TRUE(PageManager::IsChanging());
    EXPECT_EQ(LockCount(), 1);
    EXPECT_TRUE(OrvModule::Core::ScreenLock::IsLock());
    // Six frames end the way out and start the way in, but do not finish it. The pages have
    // swapped by then, yet the change still holds its locks until DidEnter.
    Frames(6);
    EXPECT_EQ(TakeJournal(), (Lines{"A:WillLeave+", "A:TransitionOut+", "A:DidLeave+", "B:WillEnter(\"x\")+",
                                    "B:TransitionIn+"}));
    // Dropped while the change runs, not queued.
    PageManager::Change("A");
    // These frames finish B's entry. Had the request for A been queued, its callbacks would follow
    // B's DidEnter in the journal.
    Frames(6);
    EXPECT_EQ(TakeJournal(), (Lines{"B:DidEnter(\"x\")+"}));
    EXPECT_EQ(Page(), "B");
    EXPECT_FALSE(PageManager::IsChanging());
    EXPECT_EQ(LockCount(), 0);
    // ChangeImmediate skips it.
    PageManager::ChangeImmediate("A");
    EXPECT_EQ(Page(), "A");
}

TEST_F(PageManagerTest, AnUnknownPageIsReportedAndChangesNothing) {
    Pages({"A"});
    PageManager::Change("A");
    TakeJournal();
    // The name must fail before the current page is told to leave, and no lock may stay behind: a
    // count left at 1 would keep the back key dead.
    PageManager::Change("Nowhere");
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "PAGE NOT EXIST: Nowhere"));
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(Page(), "A");
    EXPECT_FALSE(PageManager::IsChanging());
    EXPECT_EQ(LockCount(), 0);
    EXPECT_FALSE(OrvModule::Core::ScreenLock::IsLock());
    PageManager::Change("A");
    // Re-entering A gives two leave and two enter callbacks, hence four entries.
    EXPECT_EQ(TakeJournal().size(), 4u) << "the framework still works";
}

// The duplicate stands before B on purpose: registration must skip it and carry on, or B would be
// neither registered nor hidden. All three objects are checked as hidden although two names count.
TEST_F(PageManagerTest, ADuplicateNameIsSkippedAndTheLaterPagesStillRegisterHidden) {
    engine::GameObject* parent = Pages({"A", "A", "B"});
    EXPECT_TRUE(Log().ContainsSubstring("a page named A is registered already"));
    EXPECT_EQ(PageManager::GetPageCount(), 2);
    for (auto* page : parent->GetComponentsInChildren<PageHandler>(true)) EXPECT_FALSE(page->gameObject().activeSelf());
    PageManager::Change("B");
    EXPECT_EQ(Page(), "B");
    // The parent's names go with it; the pages are gone.
    engine::GameObject::Destroy(parent);
    Frames(1);
    EXPECT_EQ(PageManager::GetPageCount(), 0);
    EXPECT_EQ(Page(), "");
}

TEST_F(PageManagerTest, ClearTellsTheCurrentPageItLeavesAndForgetsIt) {
    Pages({"A"});
    PageManager::Change("A");
    TakeJournal();
    // Clear runs the leave callbacks at once, without a page to follow. A's entry stays on the
    // back-key stack, so a caller cannot rely on Clear to empty it.
    PageManager::Clear();
    EXPECT_EQ(TakeJournal(), (Lines{"A:WillLeave+", "A:DidLeave+"}));
    EXPECT_EQ(Page(), "");
    EXPECT_EQ(BackKeyStack(), (Lines{"A"})) << "the back-key stack is left as it was";
}

}  // namespace
