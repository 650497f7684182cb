// The back-key stack: one release reaches the top listener only, never during a change, nothing
// before the first page; the lock counts each overlapping change; index operations on bad indices.
#include <gtest/gtest.h>

#include "screenfw/ScreenFixture.h"

namespace {

using namespace screen_test;

class EscapeButtonHandlerTest : public ScreenTest {};

TEST_F(EscapeButtonHandlerTest, TheBackKeyBeforeTheFirstPageDoesNothing) {
    Pages({"Page"});
    // The handler is made here so that the key press meets a live handler with an empty listener
    // list, not a missing one.
    EscapeButtonHandler::Instance();
    Back();
    EXPECT_TRUE(TakeJournal().empty());
    PageManager::Change("Page");
    TakeJournal();
    Back();
    EXPECT_EQ(TakeJournal(), (Lines{"Page:Escape+"}));
}

TEST_F(EscapeButtonHandlerTest, APopupOpenedFromDidEnterKeepsTheBackKeyLockedUntilItsOwnOpenEnds) {
    engine::GameObject* pages = Pages({"Page"});
    Popups({"P~"});
    // The page is reached through its parent's transform because it is still hidden, and the
    // engine-wide Find does not return hidden objects.
    pages->transform().Find("Page")->gameObject().GetComponent<JournalPage>()->onDidEnter = [] {
        PopupManager::Show("P");
    };
    PageManager::Change("Page");
    // The popup takes its own count inside DidEnter, before the page change gives its count back,
    // so the count goes 1, 2, 1 and never drops to 0 in between.
    EXPECT_EQ(LockCount(), 1) << "the page change has ended, the popup's has not";
    EXPECT_FALSE(OrvModule::Core::ScreenLock::IsLock()) << "the uncounted screen lock is already released";
    TakeJournal();
    Back();
    EXPECT_TRUE(TakeJournal().empty());
    Frames(10);
    EXPECT_EQ(LockCount(), 0);
    TakeJournal();
    Back();
    // The journal stops at AnimOut because the close animation has just begun; DidLeave would come
    // only after its frames.
    EXPECT_EQ(TakeJournal(), (Lines{"P:Escape+", "P:WillLeave+", "P:AnimOut"}));
}

// With an empty list even index 0 is out of range, and Insert at 2 lies past the end. Each call
// logs one error in call order, and the null listener is not stored, so the count stays 0.
TEST_F(EscapeButtonHandlerTest, IndexOperationsOutOfRangeAreReported) {
    EscapeButtonHandler& h = *EscapeButtonHandler::Instance();
    h.PopListener();
    h.Remove(0);
    h.Insert(2, nullptr);
    EXPECT_EQ(Log().Messages(engine::LogType::Error),
              (Lines{"EscapeButtonHandler.PopListener : the listener list is empty",
                     "EscapeButtonHandler.Remove : index 0 out of range",
                     "EscapeButtonHandler.Insert : index 2 out of range"}));
    EXPECT_EQ(h.ListenerCount(), 0);
    h.Lock();
    EXPECT_EQ(h.lockCount, 1);
    h.Unlock();
    EXPECT_EQ(h.lockCount, 0);
}

TEST_F(EscapeButtonHandlerTest, ItExistsOnceMadeAndSurvivesASceneLoad) {
    EXPECT_FALSE(EscapeButtonHandler::Exists());
    EscapeButtonHandler::Instance();
    EXPECT_TRUE(EscapeButtonHandler::Exists());
    engine::Engine::RegisterScene("EscapeEmpty", [](engine::Scene&) {});
    // Loading another scene replaces the active one; the handler has to outlive it because later
    // pages and popups go on using the same stack.
    Engine().LoadScene("EscapeEmpty");
    EXPECT_TRUE(EscapeButtonHandler::Exists());
}

}  // namespace
