// The fail and clear popups: their titles (the number over all themes against the place within the
// theme), the replay's life, the star animation of the grade, the quest panel, and the buttons
// that close only while the popup may close.
#include "screens/popups/FailPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/Wallet.h"
#include "screens/play/StarHandler.h"
#include "screens/popups/ClearMiniPopup.h"
#include "screens/popups/ClearPopupHandler.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Value;
using popups_test::PopupsTest;

// Opens the fail and clear popups with a level key, a score and, for the clear, a grade, then
// presses their buttons and checks the texts, the stars and the value each closes with. Open
// empties result and a closing fills it, so result belongs to the latest Open. The hearts, the
// piggy bank's counts and the quest switch live outside the popups, so tests set them before the
// opening or press that depends on them. Seconds runs frames at 60 a second to carry the star
// animation to its end.
class EndPopupsTest : public PopupsTest {
  protected:
    EndPopupsTest() : PopupsTest({4, 6}) {}
    ~EndPopupsTest() override {
        // These are static and would carry over into the next test in the same process.
        ClearMiniPopup::EnableQuestProcess(false);
        PiggyBankManager::CollectCount = 0;
        PiggyBankManager::HasReservedPiggyPopup = false;
    }
    static Value ClearParam(const std::string& key, int grade, int score = 1234) {
        return Value::Map{{"level", key}, {"prevgrade", 0}, {"grade", grade}, {"score", score}};
    }
    // Spends the whole present count first, so the wallet ends at n whatever it held before; with
    // n = 0 it stops at the empty wallet.
    void SetHearts(int n) {
        Larkspire::Wallet::Use("heart", Larkspire::Wallet::GetItemCount("heart"));
        if (n > 0) Larkspire::Wallet::Gain("heart", n);
    }
};

TEST_F(EndPopupsTest, TitlesNumberTheFailOverAllThemesAndTheClearWithinItsTheme) {
    // The third level of the second theme: 7th over all, 3rd within.
    Open("FailPopup", Value::Map{{"level", "Level_1_2"}, {"score", 500}});
    EXPECT_EQ(Get<FailPopupHandler>("FailPopup")->textTitle->text, "LEVEL 7");
    Click("FailPopup/Close");
    // The fail popup closes with a pair, the verb and an extra value, which is empty for close;
    // the clear popup closes with the bare verb.
    EXPECT_EQ(*result, (Value(Value::Array{"close", Value()})));
    Open("ClearPopup", ClearParam("Level_1_2", 2, 4321));
    auto* clear = Get<ClearPopupHandler>("ClearPopup");
    EXPECT_EQ(clear->textTitle->text, "LEVEL 3");
    EXPECT_EQ(clear->textScore->text, "4321");
}

TEST_F(EndPopupsTest, ReplaySpendsALifeAndWithNoneLeftOpensTheRefill) {
    SetHearts(0);
    Open("FailPopup", Value::Map{{"level", "Level_0_1"}, {"score", 0}});
    Click("FailPopup/Replay");
    // With 0 hearts the refill is stacked over the fail popup, which stays open, so its callback
    // has not run and result is still empty.
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"FailPopup", "AddHeartPopup"}));
    EXPECT_FALSE(result);
    Click("AddHeartPopup/Close");
    SetHearts(2);
    Click("FailPopup/Replay");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (Value(Value::Array{"replay", Value::Array{false, false, false}})));
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 1);
}

TEST_F(EndPopupsTest, TheStarAnimationPlaysTheGradesStateAndEndsAtItsLength) {
    for (int grade = 0; grade <= 3; ++grade) {
        SCOPED_TRACE(grade);
        bool finished = false;
        Open("ClearPopup", ClearParam("Level_0_0", grade));
        auto* clear = Get<ClearPopupHandler>("ClearPopup");
        EXPECT_EQ(clear->animator->currentState(), std::to_string(grade) + "star");
        // Wraps the handler found once the popup is open and passes the call on, so end-of-stars
        // work already hooked in still runs.
        auto previous = StarHandler::OnFinish;
        StarHandler::OnFinish = [&finished, previous] {
            finished = true;
            if (previous) previous();
        };
        Seconds(1.6);
        EXPECT_TRUE(finished) << "the animation calls the star handler at its end";
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(Find("ClearPopup/Slot" + std::to_string(i) + "/Star")->transform().localScale().x,
                            i < grade ? 1.f : 0.f)
                << "star " << i;
        // The wrapper holds a reference to this pass's finished, so it must be gone before the
        // pass ends.
        StarHandler::OnFinish = previous;
        Click("ClearPopup/Close");
        EXPECT_EQ(*result, Value("close"));
    }
    int starSounds = 0;
    // The record covers the whole test, so the four openings add up to 6 sounds; rfind at position
    // 0 is a prefix test that adds 1 for each match.
    for (const std::string& clip : Played()) starSounds += clip.rfind("star_get0", 0) == 0;
    EXPECT_EQ(starSounds, 0 + 1 + 2 + 3);
}

TEST_F(EndPopupsTest, WithThePiggyBankLockedEveryButtonClosesAtOnce) {
    const std::pair<const char*, const char*> buttons[] = {
        {"Play", "next"}, {"Replay", "replay"}, {"Close", "close"}, {"Quest", "close_quest"}};
    ClearMiniPopup::EnableQuestProcess(true);
    PiggyBankManager::TotalCount(550);
    PiggyBankManager::CollectCount = 100;  // would cross 600 if the bank were open
    for (const auto& [button, verb] : buttons) {
        SCOPED_TRACE(button);
        Open("ClearPopup", ClearParam("Level_0_0", 1));
        EXPECT_FALSE(Find("ClearPopup/PiggyBank")->activeSelf());
        Click(std::string("ClearPopup/") + button);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, Value(verb));
    }
    EXPECT_FALSE(PiggyBankManager::HasReservedPiggyPopup);
    EXPECT_FALSE(Find("ClearPopup/QuestPanel")->activeSelf()) << "hidden as it closed";
}

TEST_F(EndPopupsTest, CoinsStagedByTheClearJoinTheBankWhenTheStarsEnd) {
    PiggyBankManager::TotalCount(550);
    PiggyBankManager::CollectCount = 100;
    Open("ClearPopup", ClearParam("Level_0_0", 2));
    EXPECT_EQ(PiggyBankManager::TotalCount(), 550) << "not before the stars have played";
    Seconds(1.6);
    // 550 + 100 staged; the staged count drops to 0, so the same coins are not added again.
    EXPECT_EQ(PiggyBankManager::TotalCount(), 650);
    EXPECT_EQ(PiggyBankManager::CollectCount, 0);
    EXPECT_TRUE(Get<ClearPopupHandler>("ClearPopup")->possible2ClosePopup);
    Click("ClearPopup/Play");
    EXPECT_EQ(*result, Value("next"));
}

TEST_F(EndPopupsTest, TheQuestPanelReadsRewardOnlyWithEveryQuestCleared) {
    // A reference into the live record: the isClear values written through it are what the next
    // opening shows.
    auto& quests = Root::Data()->gameData->record().quests;
    Open("ClearPopup", ClearParam("Level_0_0", 1));
    EXPECT_FALSE(Find("ClearPopup/QuestPanel")->activeSelf()) << "no quest progress this time";
    Click("ClearPopup/Close");
    ClearMiniPopup::EnableQuestProcess(true);
    for (int cleared = 0; cleared <= 3; ++cleared) {
        SCOPED_TRACE(cleared);
        for (int i = 0; i < 3; ++i) quests[static_cast<size_t>(i)].isClear = i < cleared;
        Open("ClearPopup", ClearParam("Level_0_0", 1));
        auto* mini = Get<ClearMiniPopup>("ClearPopup/QuestPanel");
        ASSERT_NE(mini, nullptr);
        // With cleared = 2, quests 0 and 1 show their complete mark and the button still says Next
        // Quest; only 3 turns it to Reward.
        EXPECT_EQ(mini->buttonText->text, cleared == 3 ? "Reward" : "Next Quest");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mini->completeForm[static_cast<size_t>(i)]->activeSelf(), i < cleared);
        Click("ClearPopup/Close");
    }
}

}  // namespace
