// The episode-clear card types its title once it has shown.
#include "screens/popups/EpisodeClearPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using popups_test::PopupsTest;

class EpisodeClearPopupTest : public PopupsTest {};

TEST_F(EpisodeClearPopupTest, TheTitleTypesOutIn042SecondsAfterTheCardHasShown) {
    ASSERT_TRUE(PopupManager::Show("EpisodeClearPopup"));
    auto* title =
        Find("EpisodeClearPopup")->transform().FindDeep("Title")->gameObject().GetComponent<engine::Text>();
    Settle();  // the card has slid in: typing starts now
    EXPECT_EQ(title->text, "Good Morning to Peace");
    EXPECT_LE(title->maxVisibleCharacters, 1);
    Frames(24);  // 0.40 s
    EXPECT_LT(title->maxVisibleCharacters, 21);
    Frames(2);  // 0.433 s
    EXPECT_EQ(title->maxVisibleCharacters, 21);
}

}  // namespace
