// The start and pause popups, and the quit and quest-unlock confirmations: what each closes with,
// and when the start popup closes itself.
#include "screens/popups/PausePopupHandler.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "modules/sound/LSSoundHelper.h"
#include "screens/play/MissionItemBase.h"
#include "screens/popups/PopupsFixture.h"
#include "screens/popups/QuitPopupHandler.h"
#include "screens/popups/StartPopup.h"
#include "screens/popups/UnlockQuestPopup.h"

namespace {

using engine::Value;
using OrvModule::LSSound::LSSoundHelper;
using popups_test::PopupsTest;

// Runs the start, pause, quit and quest-unlock popups and checks what they close with, the goals
// listed, and what the pause switches do to the sound settings. Open returns once the popup has
// shown, so times counted in a test start there. result holds the value from the last popup shown
// through Open; one shown straight through PopupManager::Show leaves it alone.
class SmallPopupsTest : public PopupsTest {};

TEST_F(SmallPopupsTest, StartClosesItselfTwoSecondsAfterItHasShown) {
    Open("StartPopup");
    EXPECT_TRUE(WasPlayed("level_start"));
    // 1.9 s is 114 frames and 0.2 s another 12, so the two checks stand on either side of the 120
    // frames of 2 s; Settle then lets the closing run out.
    Seconds(1.9);
    EXPECT_TRUE(IsOpen("StartPopup"));
    Seconds(0.2);
    Settle();
    EXPECT_FALSE(IsOpen("StartPopup"));
    EXPECT_TRUE(result);
    EXPECT_TRUE(result->IsNone());
}

TEST_F(SmallPopupsTest, StartListsTheGoalsOfTheLevelBeingPlayed) {
    // The level must be in place before the popup opens and lists its goals. Two goals leave the
    // last two of the four items inactive; the 7 read below is the third number of the second
    // goal.
    Playing({{0, 1, 12}, {0, 2, 7}});
    Open("StartPopup");
    const auto& goals = Get<StartPopup>("StartPopup")->missionItems;
    ASSERT_EQ(goals.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(goals[i]->gameObject().activeSelf(), i < 2) << i;
    EXPECT_EQ(goals[1]->textCount->GetComponent<engine::Text>()->text, "7");
}

TEST_F(SmallPopupsTest, StartClosesOnlyItselfOnceOnTopWithNoChangeRunning) {
    Open("StartPopup");
    Seconds(1.8);
    // A popup over it when the time is up: that one stays, the start popup waits for the top.
    PopupManager::Show("ShopPopup");
    // 1.8 + 0.5 = 2.3 s, so the start popup's time runs out while the shop is on top.
    Seconds(0.5);
    Settle();
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"StartPopup", "ShopPopup"}));
    PopupManager::Close();
    EXPECT_TRUE(PopupManager::IsChanging());
    Settle();
    // The Settle before this ends with the shop gone; these frames let the start popup begin its
    // own closing, which the next Settle waits for.
    Frames(2);
    Settle();
    EXPECT_TRUE(PopupManager::StackNames().empty()) << "closed once the shop had gone";
    EXPECT_TRUE(result);
}

TEST_F(SmallPopupsTest, PauseTogglesShowTheSwitchesInvertedWithoutFiring) {
    // Off, on, off must read as on, off, on on the toggles. With music off, a toggle that fired
    // while being set would show up as bgm_play in the record or as a changed switch.
    LSSoundHelper::EnableBGM(false);
    LSSoundHelper::EnableSFX(true);
    LSSoundHelper::EnableHaptic(false);
    Open("PausePopup");
    auto* pause = Get<PausePopupHandler>("PausePopup");
    EXPECT_TRUE(pause->toggleBGM->isOn());
    EXPECT_FALSE(pause->toggleSound->isOn());
    EXPECT_TRUE(pause->toggleHaptic->isOn());
    EXPECT_FALSE(WasPlayed("bgm_play")) << "setting the toggles fired nothing";
    EXPECT_FALSE(LSSoundHelper::EnableBGM());
    EXPECT_TRUE(WasPlayed("popup_in"));
    // Its parts pop in one after another.
    EXPECT_FLOAT_EQ(pause->items.back()->transform().localScale().x, 1.f);
    Click("PausePopup/Resume");
    EXPECT_TRUE(WasPlayed("popup_out"));
}

TEST_F(SmallPopupsTest, PauseSwitchesChangeAtOnceAndMusicOnRestartsThePlayTune) {
    Open("PausePopup");
    Click("PausePopup/BGM");  // on: music off
    EXPECT_FALSE(LSSoundHelper::EnableBGM());
    // IsPlaying asks about this moment, while WasPlayed searches the clips started since the test
    // began.
    EXPECT_FALSE(LSSoundHelper::IsPlaying("bgm_play"));
    Click("PausePopup/BGM");
    EXPECT_TRUE(LSSoundHelper::EnableBGM());
    EXPECT_TRUE(WasPlayed("bgm_play"));
    Click("PausePopup/Sound");
    EXPECT_FALSE(LSSoundHelper::EnableSFX());
    Click("PausePopup/Haptic");
    EXPECT_FALSE(LSSoundHelper::EnableHaptic());
    Click("PausePopup/Quit");
    EXPECT_EQ(*result, Value(static_cast<int>(PausePopupHandler::EXIT_TYPE::QUIT)));
}

TEST_F(SmallPopupsTest, ConfirmationsAnswerTheirWordsAndTheBackKeyTheSafeOne) {
    struct Case {
        const char* popup;
        const char* button;  // none: the back key
        Value expected;
    };
    const Case cases[] = {
        {"PausePopup", "Resume", static_cast<int>(PausePopupHandler::EXIT_TYPE::RESUME)},
        {"PausePopup", nullptr, static_cast<int>(PausePopupHandler::EXIT_TYPE::RESUME)},
        {"QuitPopup", "Quit", static_cast<int>(QuitPopupHandler::EXIT_TYPE::QUIT)},
        {"QuitPopup", "Close", static_cast<int>(QuitPopupHandler::EXIT_TYPE::RESUME)},
        {"QuitPopup", nullptr, static_cast<int>(QuitPopupHandler::EXIT_TYPE::RESUME)},
        {"UnlockQuestPopup", "Quest", "quest"},
        {"UnlockQuestPopup", "Close", "close"},
        {"UnlockQuestPopup", nullptr, "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + (c.button ? c.button : "back"));
        Open(c.popup);
        if (c.button)
            Click(std::string(c.popup) + "/" + c.button);
        else
            PopupManager::CurrentPopup()->OnEscape();
        // Click settles by itself; the OnEscape branch does not, so the back key needs this before
        // result is read.
        Settle();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
        EXPECT_FALSE(IsOpen(c.popup));
    }
}

}  // namespace
