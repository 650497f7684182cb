// The piggy bank's widget on its own and in the clear popup with the bank opened: the label and
// fill, the coin-gain animation with its sound and callback, the reservation of the bank's popup
// when a clear's coins cross a mark, a clear popup that closes only once the coins are in, and the
// bounce of the target.
#include "metagame/PiggyBankItem.h"

#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/PiggyBankManager.h"
#include "screens/popups/ClearPopupHandler.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Value;
using STATE = PiggyBankManager::STATE;

class PiggyBankItemTest : public popups_test::PopupsTest {
  protected:
    PiggyBankItemTest() : PopupsTest({4, 6}) {}
    ~PiggyBankItemTest() override {
        PiggyBankManager::SetStateForTests(std::nullopt);
        PiggyBankManager::CollectCount = 0;
        PiggyBankManager::HasReservedPiggyPopup = false;
    }
    static Value ClearParam(int grade) {
        return Value::Map{{"level", "Level_0_0"}, {"prevgrade", 0}, {"grade", grade}, {"score", 1000}};
    }
    PiggyBankItem* Widget() { return Get<PiggyBankItem>("ClearPopup/PiggyBank"); }
    int Collects() {
        int n = 0;
        for (const std::string& clip : Played()) n += clip == "piggybank_collect";
        return n;
    }
};

TEST_F(PiggyBankItemTest, SetStatusWritesTheLabelAndTheFill) {
    PiggyBankManager::TotalCount(600);
    PiggyBankItem* item = Widget();
    item->SetStatus();
    EXPECT_EQ(item->progressText->text, "600/900");
    EXPECT_NEAR(item->progress->fillAmount, 0.6667f, 1e-4);
    PiggyBankManager::TotalCount(900);
    item->SetStatus();
    EXPECT_EQ(item->progressText->text, "Full");
    EXPECT_FLOAT_EQ(item->progress->fillAmount, 1.f);
}

TEST_F(PiggyBankItemTest, TheGainPlaysItsSoundThenRedrawsAndCallsBackOnce) {
    PiggyBankManager::SetStateForTests(STATE::OPENED);
    Open("ClearPopup", ClearParam(0));  // shows the widget, stages nothing
    PiggyBankItem* item = Widget();
    PiggyBankManager::TotalCount(700);
    int calls = 0;
    item->GainAnimation({}, [&calls] { ++calls; });
    EXPECT_EQ(item->GetComponent<engine::Animator>()->currentState(), "coinGet");
    Frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Collects(), 0);
    Seconds(0.5);
    EXPECT_EQ(Collects(), 1) << "the \"get\" event";
    EXPECT_EQ(calls, 0);
    Seconds(0.5);
    EXPECT_EQ(calls, 1) << "the \"end\" event";
    EXPECT_EQ(item->progressText->text, "700/900");
    item->HandleAnimation("end");
    item->HandleAnimation("other");
    EXPECT_EQ(calls, 1) << "the callback is kept for one end only";
}

TEST_F(PiggyBankItemTest, AWidgetThatCannotAnimateEndsItsGainAtOnce) {
    // The clear popup is hidden: its widget's animator does not run, and would never end the gain.
    PiggyBankManager::TotalCount(120);
    int calls = 0;
    Widget()->GainAnimation({}, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Widget()->progressText->text, "120/600");
}

TEST_F(PiggyBankItemTest, AClearThatCrossesAMarkReservesTheBanksPopup) {
    struct Case {
        STATE state;
        int banked, staged;
        bool reserved;
    };
    const Case cases[] = {
        {STATE::OPENED, 550, 100, true}, {STATE::OPENED, 850, 60, true},    // crosses 600, crosses 900
        {STATE::OPENED, 500, 50, false}, {STATE::OPENED, 600, 100, false},  // below, past the first mark
        {STATE::OPENED, 900, 60, false}, {STATE::LOCK, 550, 100, false},    // full; the game's lock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.banked << " + " << c.staged);
        PiggyBankManager::SetStateForTests(c.state);
        PiggyBankManager::HasReservedPiggyPopup = false;
        PiggyBankManager::TotalCount(c.banked);
        PiggyBankManager::CollectCount = c.staged;
        Open("ClearPopup", ClearParam(2));
        EXPECT_EQ(Find("ClearPopup/PiggyBank")->activeSelf(), c.state == STATE::OPENED);
        EXPECT_EQ(PiggyBankManager::HasReservedPiggyPopup, c.reserved);
        Seconds(2.5);  // the stars, then the coins
        EXPECT_EQ(PiggyBankManager::TotalCount(), c.banked + c.staged);
        Click("ClearPopup/Close");
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, Value("close"));
    }
}

TEST_F(PiggyBankItemTest, TheClearPopupClosesOnlyOnceTheCoinsAreIn) {
    PiggyBankManager::SetStateForTests(STATE::OPENED);
    PiggyBankManager::TotalCount(550);
    PiggyBankManager::CollectCount = 100;
    Open("ClearPopup", ClearParam(2));
    EXPECT_EQ(Widget()->GetComponent<engine::Animator>()->currentState(), "on");
    EXPECT_EQ(Widget()->progressText->text, "550/600");
    Click("ClearPopup/Close");
    EXPECT_FALSE(result) << "the coins are not in yet";
    Seconds(1.6);  // the stars end: the coins join the bank and the gain starts
    EXPECT_EQ(PiggyBankManager::TotalCount(), 650);
    EXPECT_FALSE(Get<ClearPopupHandler>("ClearPopup")->possible2ClosePopup);
    Seconds(1);
    EXPECT_TRUE(Get<ClearPopupHandler>("ClearPopup")->possible2ClosePopup);
    EXPECT_EQ(Widget()->progressText->text, "650/900");
    EXPECT_EQ(Collects(), 1);
    Click("ClearPopup/Play");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Value("next"));
}

TEST_F(PiggyBankItemTest, GainEffectBouncesTheTargetAndSettlesAtOne) {
    PiggyBankItem* item = Widget();
    engine::Transform& target = item->targetTr->transform();
    item->GainEffect();
    Frames(6);  // 0.1 s: at the bottom of the bounce
    EXPECT_NEAR(target.localScale().x, PiggyBankItem::kBounceScale, 0.01f);
    item->GainEffect();  // a second one completes the first before it starts
    Seconds(0.3);
    EXPECT_FLOAT_EQ(target.localScale().x, 1.f);
}

}  // namespace
