// The exit confirmation and the small informing popups: Exit ends the run, every other way out
// only closes the popup (with no result), whatever button or the back key.
#include "screens/popups/ExitPopupHandler.h"

#include <gtest/gtest.h>

#include "screens/popups/PopupsFixture.h"

namespace {

using popups_test::PopupsTest;

class ExitPopupTest : public PopupsTest {};

TEST_F(ExitPopupTest, ExitAsksTheEngineToQuit) {
    Open("ExitPopup");
    EXPECT_FALSE(Engine().QuitRequested());
    Click("ExitPopup/Exit");
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(ExitPopupTest, EveryOtherWayOutOnlyClosesThePopup) {
    struct Case {
        const char* popup;
        const char* button;  // none: the back key
    };
    const Case cases[] = {
        {"ExitPopup", "Close"},
        {"ExitPopup", nullptr},
        {"ErrorPopup", "Close"},
        {"ErrorPopup", nullptr},
        {"AlertPopup", "Close"},
        {"AlertPopup", nullptr},
        {"EpisodeClearPopup", "Continue"},
        {"EpisodeClearPopup", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + (c.button ? c.button : "back"));
        Open(c.popup);
        if (c.button)
            Click(std::string(c.popup) + "/" + c.button);
        else
            PopupManager::CurrentPopup()->OnEscape();
        Settle();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->IsNone());
        EXPECT_FALSE(IsOpen(c.popup));
        EXPECT_FALSE(Engine().QuitRequested());
    }
}

}  // namespace
