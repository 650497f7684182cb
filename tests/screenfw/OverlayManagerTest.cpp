// Overlays: shown and closed at once with their callbacks around the active flag, idempotent, a
// new overlay parent resetting the popup stack, unknown names, and the trace.
#include <gtest/gtest.h>

#include "screenfw/ScreenFixture.h"

namespace {

using namespace screen_test;

class OverlayManagerTest : public ScreenTest {};

// The second Show and the second Close leave no journal or trace entry, so the parameter 6 is lost
// and 5 stands. The sign ending an entry is the active flag at that moment: the overlay is
// activated between WillEnter and DidEnter and hidden between WillLeave and DidLeave.
TEST_F(OverlayManagerTest, ShowAndCloseRunTheirCallbacksOnceAroundTheActiveFlag) {
    Overlays({"PlayOverlay"});
    EXPECT_FALSE(OverlayManager::IsActive("PlayOverlay"));
    OverlayManager::Show("PlayOverlay", engine::Value(5));
    OverlayManager::Show("PlayOverlay", engine::Value(6));
    EXPECT_TRUE(OverlayManager::IsActive("PlayOverlay"));
    OverlayManager::Close("PlayOverlay");
    OverlayManager::Close("PlayOverlay");
    EXPECT_EQ(TakeJournal(), (Lines{"PlayOverlay:WillEnter(5)-", "PlayOverlay:DidEnter(5)+", "PlayOverlay:WillLeave+",
                                    "PlayOverlay:DidLeave-"}));
    EXPECT_EQ(trace, (Lines{"screen: frame 0 overlay PlayOverlay shown", "screen: frame 0 overlay PlayOverlay closed"}));
}

TEST_F(OverlayManagerTest, OverlaysChangeDuringAPopupChangeAndTakeNoLock) {
    Overlays({"O"});
    // The mark makes A animate, so its change is still running when the overlay is shown.
    Popups({"A~"});
    ASSERT_TRUE(PopupManager::Show("A"));
    OverlayManager::Show("O");
    EXPECT_TRUE(OverlayManager::IsActive("O"));
    EXPECT_EQ(LockCount(), 1) << "the popup's only";
}

TEST_F(OverlayManagerTest, ANewOverlayParentResetsThePopupStackButLeavesThePopupShown) {
    Pages({"Page"});
    Popups({"P"});
    PageManager::Change("Page");
    ASSERT_TRUE(PopupManager::Show("P"));
    TakeJournal();
    // Creating the parent is the trigger here; no popup call is made. P hears that it leaves while
    // still active, drops off the popup stack, and keeps both its visible object and its back-key
    // entry.
    Overlays({"LevelOverlay"});
    EXPECT_EQ(TakeJournal(), (Lines{"P:WillLeave+", "P:DidLeave+"}));
    EXPECT_EQ(Top(), "");
    EXPECT_TRUE(engine::Engine::Get().Find("P"));
    EXPECT_EQ(BackKeyStack(), (Lines{"Page", "P"}));
}

TEST_F(OverlayManagerTest, UnknownAndDuplicateNamesAreReportedAndChangeNothing) {
    engine::GameObject* parent = Overlays({"O", "O", "Q"});
    EXPECT_TRUE(Log().ContainsSubstring("an overlay named O is registered already"));
    // Three objects make two registered names. The search below includes inactive children, so it
    // also checks that the skipped duplicate was hidden.
    EXPECT_EQ(OverlayManager::GetOverlayCount(), 2);
    for (auto* o : parent->GetComponentsInChildren<OverlayHandler>(true)) EXPECT_FALSE(o->gameObject().activeSelf());
    OverlayManager::Show("Nope");
    OverlayManager::Close("Nope");
    EXPECT_EQ(Log().Messages(engine::LogType::Error),
              (Lines{"OverlayManager.Add : an overlay named O is registered already.", "OVERLAY NOT EXIST: Nope",
                     "OVERLAY NOT EXIST: Nope"}));
    EXPECT_FALSE(OverlayManager::IsActive("Nope"));
    OverlayManager::Show("Q");
    EXPECT_TRUE(OverlayManager::IsActive("Q"));
    engine::GameObject::Destroy(parent);
    // Destruction takes effect as the frame runs, so the names are counted after one step.
    Frames(1);
    EXPECT_EQ(OverlayManager::GetOverlayCount(), 0);
}

}  // namespace
