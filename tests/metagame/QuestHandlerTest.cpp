// The quest board's first cut: three cards whose Play raises the board's play request, laid out
// anew by Init and after a claim, which opens "ClaimPopup" with [0, QUEST].
#include "metagame/QuestHandler.h"

#include <gtest/gtest.h>

#include "engine/core/ValueJson.h"
#include "metagame/QuestItem.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using popups_test::PopupsTest;

class QuestHandlerTest : public PopupsTest {
  protected:
    QuestHandlerTest() {
        auto tab = engine::GameObject::Create("QuestTab", Find("PopupCanvas"));
        tab->AddComponent<engine::RectTransform>()->Stretch();
        handler = QuestHandler::Create(tab->transform());
        ready = QuestItem::OnReady().Subscribe([this] { ++readyCount; });
    }
    int LiveCards() {
        int n = 0;
        for (int i = 0; i < handler->gameObject().transform().childCount(); ++i)
            n += handler->gameObject().transform().GetChild(i)->gameObject().activeSelf();
        return n;
    }
    QuestHandler* handler;
    int readyCount = 0;
    engine::Subscription ready;
};

TEST_F(QuestHandlerTest, CardsPlayRaisesTheRequestOncePerPress) {
    handler->Init();
    Frames(1);  // laid out, so a click finds each card where it is drawn
    ASSERT_EQ(LiveCards(), QuestHandler::kCardCount);
    for (int i : {1, 0, 2}) {
        StandIn::Clear();
        Click("QuestHandler/Quest" + std::to_string(i) + "/Play");
        EXPECT_EQ(StandIn::CallsOf("QuestItem::OnClickPlay"),
                  (std::vector<std::string>{"QuestItem::OnClickPlay [" + std::to_string(i) + "]"}));
    }
    EXPECT_EQ(readyCount, 3);
}

TEST_F(QuestHandlerTest, InitAgainReplacesTheCards) {
    handler->Init();
    engine::Ref<QuestItem> first = handler->items[0];
    handler->Init();
    EXPECT_EQ(LiveCards(), QuestHandler::kCardCount) << "the old ones left at once";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(handler->gameObject().transform().childCount(), QuestHandler::kCardCount);
    Frames(1);
    Click("QuestHandler/Quest2/Play");
    EXPECT_EQ(readyCount, 1) << "a replaced card raises nothing twice";
}

TEST_F(QuestHandlerTest, ClaimOpensTheClaimPopupAndLaysTheBoardOutAnewOnItsClose) {
    handler->Init();
    engine::Ref<QuestItem> before = handler->items[0];
    StandIn::Clear();
    handler->OnClickClaim();
    Settle();
    ASSERT_TRUE(IsOpen("ClaimPopup"));
    EXPECT_EQ(Get<ClaimPopupHandler>("ClaimPopup")->currentReward, ClaimPopupHandler::REWARD_KIND::QUEST);
    EXPECT_TRUE(before);
    Seconds(ClaimPopupHandler::kClaimDelay);
    Click("ClaimPopup/Claim");
    Seconds(1.5);
    Settle();
    EXPECT_FALSE(before);
    EXPECT_EQ(LiveCards(), QuestHandler::kCardCount);
}

}  // namespace
