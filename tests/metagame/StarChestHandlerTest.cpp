// The star chest: the icon's count, fill and "OPEN" pulse, its two ways into the popups, the
// popup's views and buttons, and the claim taking 20 stars off.
#include "metagame/StarChestHandler.h"

#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/GameData.h"
#include "leveldata/Root.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/PopupsFixture.h"
#include "screens/popups/StarChestPopupHandler.h"

namespace {

// Builds one chest icon by hand and drives it and the popups it opens, with the star count in
// preferences as the state they share. A test sets the count, redraws the icon with SetInfo, and
// then reads its text, fill and running tween. A click on the icon leads to the progress popup or
// the claim popup depending on that count, and the screens have to settle before a popup can be
// looked at. The claim test is the full path: count, pulse, popup, 20 stars off, icon redrawn.
class StarChestTest : public popups_test::PopupsTest {
  protected:
    // The text sits on the icon itself and the fill image on a child object. chest is a plain
    // pointer to a component of the icon, so it is usable only as long as the icon lives.
    StarChestTest() {
        icon = engine::GameObject::Create("StarChestIcon");
        chest = icon->AddComponent<StarChestHandler>();
        chest->textCount = engine::Ref<engine::Text>(icon->AddComponent<engine::Text>());
        auto fill = engine::GameObject::Create("Fill", icon.get());
        chest->progress = engine::Ref<engine::Image>(fill->AddComponent<engine::Image>());
    }
    // Turns a wanted count into the difference ChangeStarCount takes: with 7 stored, SetCount(19)
    // adds 12, and with 23 stored, SetCount(4) takes 19 off.
    void SetCount(int count) {
        StarChestHandler::ChangeStarCount(count - StarChestHandler::GetCurrentCount());
    }
    // The pulse is found by the chest component's instance id, so the handler has to start its
    // tween under that same id.
    bool Pulsing() { return engine::TweenManager::IsTweening(engine::TweenId(chest->GetInstanceID())); }

    engine::Ref<engine::GameObject> icon;
    StarChestHandler* chest = nullptr;
};

TEST_F(StarChestTest, TheIconShowsTheCountUntilFullThenPulsesOpen) {
    struct Case {
        int count;
        const char* text;
        float fill;
        bool pulse;
    };
    // The rows share one icon, so their order matters: 23 redraws a chest that already pulses, and
    // the closing 4 has to end that pulse. Fill is the count over 20, 7 / 20 = 0.35, and stays at
    // 1 for 23.
    for (const Case& c :
         {Case{0, "00/20", 0.f, false}, Case{7, "07/20", 0.35f, false}, Case{19, "19/20", 0.95f, false},
          Case{20, "OPEN", 1.f, true}, Case{23, "OPEN", 1.f, true}, Case{4, "04/20", 0.2f, false}}) {
        SCOPED_TRACE(c.count);
        SetCount(c.count);
        chest->SetInfo();
        EXPECT_EQ(chest->textCount->text, c.text);
        EXPECT_FLOAT_EQ(chest->progress->fillAmount, c.fill);
        EXPECT_EQ(Pulsing(), c.pulse);
        // A pulse that played once and ended within this time would no longer be found by the
        // second check.
        Seconds(1.2);
        EXPECT_EQ(Pulsing(), c.pulse) << "the pulse loops";
        if (c.pulse) {
            EXPECT_GT(icon->transform().localScale().x, 1.f);
        }
    }
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.f) << "a redraw puts the scale back";
}

TEST_F(StarChestTest, TheIconShowsOnceTheProgressRecordPassesFourteenClearedLevels) {
    // A reference to the live record, so each write below is what CanShowIcon reads next.
    auto& record = Root::Data()->gameData->record();
    for (auto [cleared, shown] : {std::pair{0, false}, {14, false}, {15, true}, {40, true}}) {
        record.TotalClearedLevelCount = cleared;
        EXPECT_EQ(StarChestHandler::CanShowIcon(), shown) << cleared;
    }
}

TEST_F(StarChestTest, CountsAreSavedAndNeverRoundedAsIntegers) {
    engine::Preferences::DeleteKey(StarChestHandler::KEY);
    EXPECT_EQ(StarChestHandler::GetCurrentCount(), 0);
    StarChestHandler::ChangeStarCount(3);
    StarChestHandler::ChangeStarCount(4);
    // The key is spelled out here instead of using KEY, so a renamed constant, which would leave
    // saved counts behind, fails this line.
    EXPECT_EQ(engine::Preferences::GetInt("STAR_COLLECT_COUNT_KEY"), 7);
    EXPECT_FLOAT_EQ(StarChestHandler::Fill(7), 0.35f);
    EXPECT_FLOAT_EQ(StarChestHandler::Fill(-2), 0.f);
    // 45 / 20 would be 2.25; the fill is held between 0 and 1 at both ends.
    EXPECT_FLOAT_EQ(StarChestHandler::Fill(45), 1.f);
    // Two digits are the least width, not a limit: 7 gains a zero, 123 keeps its three digits.
    EXPECT_EQ(StarChestHandler::CountText(123), "123/20");
}

TEST_F(StarChestTest, AClickBelowTwentyShowsTheProgressPopup) {
    SetCount(7);
    chest->SetInfo();
    chest->OnClickStarChest();
    Settle();
    ASSERT_TRUE(IsOpen("StarChestPopup"));
    auto* popup = Get<StarChestPopupHandler>("StarChestPopup");
    EXPECT_TRUE(popup->incomplete->activeSelf());
    EXPECT_FALSE(popup->complete->activeSelf());
    EXPECT_EQ(popup->textCount[0]->text, "07/20");
    EXPECT_FLOAT_EQ(popup->progress->fillAmount, 0.35f);
}

TEST_F(StarChestTest, AFullChestClaimedFromTheIconLeavesTheRestAndStopsThePulse) {
    SetCount(23);
    chest->SetInfo();
    ASSERT_TRUE(Pulsing());
    chest->OnClickStarChest();
    Settle();
    ASSERT_TRUE(IsOpen("ClaimPopup"));
    EXPECT_EQ(Get<ClaimPopupHandler>("ClaimPopup")->currentReward, ClaimPopupHandler::REWARD_KIND::STARCHEST);
    // The claim button is pressed just after the popup's claim delay has run out.
    Seconds(ClaimPopupHandler::kClaimDelay + 0.05);
    Click("ClaimPopup/Claim");
    // The 20 stars go off with the click, 23 - 20 = 3, before the popup has finished closing.
    EXPECT_EQ(StarChestHandler::GetCurrentCount(), 3);
    Seconds(1.5);
    Settle();
    EXPECT_FALSE(IsOpen("ClaimPopup"));
    // The test makes no SetInfo call after the claim, so the redraw has to come from the claim
    // itself.
    EXPECT_EQ(chest->textCount->text, "03/20");
    EXPECT_FALSE(Pulsing());
}

TEST_F(StarChestTest, ThePopupShowsItsViewAndEveryWayOutClosesWithNoResult) {
    // One count serves all rows, which shows that the type passed to Open picks the view:
    // INCOMPLETE appears even with 21 stars.
    SetCount(21);
    struct Case {
        StarChestPopupHandler::TYPE type;
        const char* press;  // empty: the back key
    };
    using T = StarChestPopupHandler::TYPE;
    for (const Case& c : {Case{T::INCOMPLETE, "StarChestPopup/Incomplete/OK"},
                          Case{T::COMPLETE, "StarChestPopup/Complete/Claim"},
                          Case{T::COMPLETE, "StarChestPopup/Close"}, Case{T::INCOMPLETE, ""}}) {
        SCOPED_TRACE(c.press);
        Open("StarChestPopup", engine::Value(static_cast<int>(c.type)));
        auto* popup = Get<StarChestPopupHandler>("StarChestPopup");
        EXPECT_EQ(popup->incomplete->activeSelf(), c.type == T::INCOMPLETE);
        EXPECT_EQ(popup->complete->activeSelf(), c.type == T::COMPLETE);
        EXPECT_EQ(popup->textCount[0]->text, "21/20");
        EXPECT_FLOAT_EQ(popup->progress->fillAmount, 1.f);
        if (*c.press) {
            Click(c.press);
        } else {
            // The back key is called straight on the handler, so the screens must be settled
            // before the popup is checked.
            popup->OnEscape();
            Settle();
        }
        EXPECT_FALSE(IsOpen("StarChestPopup"));
        // A result that is present but none means the popup reported its closing; a missing one
        // would mean it never did, and reading it would be invalid.
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->IsNone());
    }
}

}  // namespace
