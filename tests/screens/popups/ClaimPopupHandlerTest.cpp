// The claim card and the lives card: claiming refreshes the map's coin counter, when one is set,
// as the coin lands; Refill with coins enough brings the lives to five and closes the card.
#include "screens/popups/ClaimPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/HeartSystem.h"
#include "metagame/Wallet.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Value;
using popups_test::PopupsTest;

// Clears the static levelCoinInfo after each test, so that a counter set by one test does not
// carry over into the next.
class ClaimPopupTest : public PopupsTest {
  protected:
    ~ClaimPopupTest() override { ClaimPopupHandler::levelCoinInfo = nullptr; }
};

TEST_F(ClaimPopupTest, ClaimRefreshesTheMapCoinCounterAndCloses) {
    auto counter = engine::GameObject::Create("Coins");
    auto* coins = counter->AddComponent<CoinInfo>();
    coins->coinCount = engine::Ref<engine::Text>(counter->AddComponent<engine::Text>());
    ClaimPopupHandler::levelCoinInfo = engine::Ref<CoinInfo>(coins);
    // The reward kind is the second element of the array parameter.
    const Value param(Value::Array{0, static_cast<int>(ClaimPopupHandler::REWARD_KIND::STARCHEST)});
    Open("ClaimPopup", param);
    EXPECT_EQ(Get<ClaimPopupHandler>("ClaimPopup")->currentReward, ClaimPopupHandler::REWARD_KIND::STARCHEST);
    // The wallet grows before the claim, and the counter's text must match the wallet's total once
    // the coin has landed.
    Larkspire::Wallet::Gain("coin", 25);
    // The card is given kClaimDelay to get ready before the button is clicked.
    Seconds(ClaimPopupHandler::kClaimDelay);
    Click("ClaimPopup/Claim");
    Seconds(1.5);
    Settle();
    EXPECT_FALSE(IsOpen("ClaimPopup"));
    EXPECT_EQ(coins->coinCount->text, std::to_string(Larkspire::Wallet::GetItemCount("coin")));
}

TEST_F(ClaimPopupTest, ClaimWithoutACounterOrWithAStrangeParameterStillCloses) {
    // Covers no parameter, a string instead of an array, and an array whose kind, 7, is unknown.
    // Each one falls back to NONE, and the card can still be claimed and closed.
    for (const Value& param : {Value(), Value("chest"), Value(Value::Array{0, 7})}) {
        Open("ClaimPopup", param);
        EXPECT_EQ(Get<ClaimPopupHandler>("ClaimPopup")->currentReward, ClaimPopupHandler::REWARD_KIND::NONE);
        Seconds(ClaimPopupHandler::kClaimDelay);
        Click("ClaimPopup/Claim");
        Seconds(1.5);
        Settle();
        EXPECT_FALSE(IsOpen("ClaimPopup"));
    }
}

TEST_F(ClaimPopupTest, RefillBringsTheLivesToFiveAndCloses) {
    Larkspire::Wallet::Gain("coin", 1000);
    for (int lives : {0, 3}) {
        SCOPED_TRACE(lives);
        // Spends just the surplus. In the second round the refill has left five lives, so 5 - 3 =
        // 2 are used to get down to three.
        const int have = Larkspire::Wallet::GetItemCount("heart");
        if (have > lives) Larkspire::Wallet::Use("heart", have - lives);
        Open("AddHeartPopup");
        Click("AddHeartPopup/Refill");
        EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), HeartSystem::MAX_HEART_COUNT);
        EXPECT_FALSE(IsOpen("AddHeartPopup"));
    }
}

}  // namespace
