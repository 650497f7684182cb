// The claim popup over a preferences file in the test's data folder: the opening, the grant made
// durable in one save at the press, the one claim per opening, and the icon flights.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/StarChestHandler.h"
#include "metagame/Wallet.h"
#include "screens/popups/ClaimPopupHandler.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Value;
using Kind = ClaimPopupHandler::REWARD_KIND;

// The popup takes its opening parameter as a two-element array, the reward set first and the kind
// as an int second, so the order here must match what the popup reads.
Value Param(int set, Kind kind) {
    return Value(Value::Array{set, static_cast<int>(kind)});
}

// Each test works on one ClaimPopupHandler over a real preferences file. Grants are checked twice:
// through the Wallet and StarChestHandler in memory, and through SavedCount and SavedInt, which
// open the file afresh.
class ClaimPopupFlowTest : public popups_test::PopupsTest {
  protected:
    ClaimPopupFlowTest() {
        // The file-backed store goes in before the popup is fetched, so what the tests write
        // through Preferences lands in the same data folder that SavedCount and SavedInt reopen.
        engine::Preferences::Install(engine::SqlitePreferences::OpenInDataFolder());
        popup = Get<ClaimPopupHandler>("ClaimPopup");
    }
    // levelCoinInfo is static and outlives the fixture, so it is cleared here to keep a later test
    // from seeing this test's counter.
    ~ClaimPopupFlowTest() override { ClaimPopupHandler::levelCoinInfo = nullptr; }

    // A counter like the map overlay's, its coin icon at a known place.
    CoinInfo* Counter() {
        // The fixture keeps the reference to the counter, so a test can destroy the counter itself
        // once its flight has landed.
        counterObject = engine::GameObject::Create("Coins");
        auto* coins = counterObject->AddComponent<CoinInfo>();
        coins->coinCount = engine::Ref<engine::Text>(counterObject->AddComponent<engine::Text>());
        auto icon = engine::GameObject::Create("CoinIcon", counterObject.get());
        icon->transform().SetPosition({2, 5, 0});
        coins->coinIcon = engine::Ref<engine::GameObject>(icon.get());
        // The popup finds its counter through this static reference, so setting it is what makes
        // the coin flight refresh the text.
        ClaimPopupHandler::levelCoinInfo = engine::Ref<CoinInfo>(coins);
        return coins;
    }
    // What a fresh process would read: the preferences file as saved.
    static int SavedCount(const std::string& id) {
        auto disk = engine::SqlitePreferences::OpenInDataFolder();
        // The wallet is saved as one flat array of alternating ids and counts, such as
        // ["coin",30,"hammer",1]. The loop therefore steps by two, and a missing key reads as an
        // empty array and gives 0.
        auto pairs = engine::json::Json::parse(disk->GetString(Larkspire::Wallet::kPreferenceKey, "[]"));
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i] == id) return pairs[i + 1].get<int>();
        return 0;
    }
    static int SavedInt(const std::string& key) {
        return engine::SqlitePreferences::OpenInDataFolder()->GetInt(key);
    }
    void OpenAndWait(Value param) {
        Open("ClaimPopup", param);
        // The extra 0.05 s puts the test just past the moment the claim button appears, so a Click
        // straight after finds it active.
        Seconds(ClaimPopupHandler::kClaimDelay + 0.05);
    }
    bool ButtonShown() { return popup->btnClaim->activeSelf(); }

    ClaimPopupHandler* popup = nullptr;
    engine::Ref<engine::GameObject> counterObject;
};

// Both kinds run on the same popup object, so the second case also shows that the box of the first
// opening is hidden again.
TEST_F(ClaimPopupFlowTest, EachKindPlaysItsOpeningAndShowsClaimAfterTheWait) {
    struct Case {
        Kind kind;
        bool box, chest;
        std::vector<std::string> sounds;
    };
    for (const Case& c :
         {Case{Kind::QUEST, true, false, {"claim_box", "treasure_open"}},
          Case{Kind::STARCHEST, false, true, {"treasure_arrive", "claim_box", "treasure_open"}}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Open("ClaimPopup", Param(0, c.kind));
        EXPECT_EQ(popup->quest->gameObject().activeSelf(), c.box);
        EXPECT_EQ(popup->starchest->gameObject().activeSelf(), c.chest);
        EXPECT_TRUE(c.box ? popup->quest->IsInState("open") : popup->starchest->IsInState("play"));
        // At 3.4 s the claim button must still be hidden, and 0.4 s later it must show, which
        // brackets the wait from both sides.
        Seconds(3.4);
        EXPECT_FALSE(ButtonShown());
        popup->OnEscape();
        Settle();
        EXPECT_TRUE(IsOpen("ClaimPopup")) << "the back key does nothing";
        Seconds(0.4);
        EXPECT_TRUE(ButtonShown());
        std::vector<std::string> heard;
        // Clips other than the three opening sounds are dropped, and only the tail is compared, so
        // sounds left in the record by the earlier case do not matter.
        for (const std::string& clip : Played())
            if (clip == "claim_box" || clip == "treasure_open" || clip == "treasure_arrive")
                heard.push_back(clip);
        EXPECT_EQ(std::vector<std::string>(heard.end() - static_cast<long>(c.sounds.size()), heard.end()),
                  c.sounds);
        Click("ClaimPopup/Claim");
        // The coin lands at about 1.3 s and its landing closes the popup, so 1.5 s is enough for
        // the next case to start from a closed one.
        Seconds(1.5);
        Settle();
        ASSERT_FALSE(IsOpen("ClaimPopup"));
    }
}

TEST_F(ClaimPopupFlowTest, EachSetShowsItsBoostersAndABadIndexFallsBackToTheFirst) {
    struct Case {
        int set;
        const char* booster;
        float turn;
        const char* item;
    };
    // Sets 0 to 2 have their own pictures. Index 3, one past the end, and -1 must both give the
    // pictures of set 0, including its 30 degree turn.
    for (const Case& c :
         {Case{0, "img_line_red", 30, "img_hammer"}, Case{1, "img_bomb_orange", 0, "img_magicglove"},
          Case{2, "img_rainbow", 0, "img_skateboard"}, Case{3, "img_line_red", 30, "img_hammer"},
          Case{-1, "img_line_red", 30, "img_hammer"}}) {
        SCOPED_TRACE(c.set);
        Open("ClaimPopup", Param(c.set, Kind::QUEST));
        engine::Image* booster = popup->boosterIcon[0].get_if();
        engine::Image* item = popup->itemIcon[0].get_if();
        // The pointers are used in the lines below, so a missing image or sprite has to end the
        // test here.
        ASSERT_TRUE(booster && booster->sprite() && item && item->sprite());
        EXPECT_EQ(booster->sprite()->name, c.booster);
        EXPECT_FLOAT_EQ(booster->transform().localEulerAngles().z, c.turn);
        EXPECT_FLOAT_EQ(booster->transform().localScale().x, 0.85f);
        EXPECT_EQ(item->sprite()->name, c.item);
        EXPECT_FLOAT_EQ(item->transform().localScale().x, 0.72f);
        // Closing without a claim leaves the wallet alone and saves waiting for the button on
        // every set.
        PopupManager::CloseAll();
        Settle();
    }
}

TEST_F(ClaimPopupFlowTest, TheClaimIsOnDiskAtThePressAndGrantsOnce) {
    struct Case {
        Kind kind;
        int starsBefore, starsAfter;
    };
    // A star chest claim costs 20 stars, so 23 leaves 3 and exactly 20 leaves 0, while a quest
    // claim leaves the 23 as they are.
    for (const Case& c :
         {Case{Kind::QUEST, 23, 23}, Case{Kind::STARCHEST, 23, 3}, Case{Kind::STARCHEST, 20, 0}}) {
        SCOPED_TRACE(c.starsBefore);
        // ChangeStarCount takes a difference, so the wanted count is passed less the present one.
        // The last case starts from the 3 stars left by the case before and adds 17.
        StarChestHandler::ChangeStarCount(c.starsBefore - StarChestHandler::GetCurrentCount());
        // The balances are read anew for each case because the grants of earlier cases stay in the
        // wallet.
        const int coins = Larkspire::Wallet::GetItemCount("coin");
        const int lines = Larkspire::Wallet::GetItemCount("booster_line");
        const int hammers = Larkspire::Wallet::GetItemCount("hammer");
        std::vector<Kind> raised;
        // The listener writes a preference but does not save it. Finding that value on disk after
        // the press shows that the event is raised before the claim's own save.
        auto listener = ClaimPopupHandler::ClaimEvent.Subscribe([&](Kind k) {
            raised.push_back(k);
            engine::Preferences::SetInt("LISTENER_PART", static_cast<int>(raised.size()));
        });
        OpenAndWait(Param(0, c.kind));
        Click("ClaimPopup/Claim");
        // Calling the handler directly goes past the button, so the one grant per opening must be
        // kept by the handler itself. A second grant would show as 60 coins instead of 30.
        popup->OnClickClaim();  // a second press in the same opening

        // Before any flight has ended, a fresh process would already find the whole claim.
        EXPECT_TRUE(IsOpen("ClaimPopup"));
        EXPECT_EQ(SavedCount("coin"), coins + 30);
        EXPECT_EQ(SavedCount("booster_line"), lines + 1);
        EXPECT_EQ(SavedCount("hammer"), hammers + 1);
        EXPECT_EQ(SavedInt(StarChestHandler::KEY), c.starsAfter);
        EXPECT_EQ(SavedInt("LISTENER_PART"), 1) << "the listeners' writes ride on the claim's save";
        EXPECT_EQ(raised, std::vector<Kind>{c.kind});

        Seconds(1.5);
        Settle();
        EXPECT_FALSE(IsOpen("ClaimPopup"));
        // The balance after the landing equals the one at the press, so the flights only show the
        // gain and add nothing.
        EXPECT_EQ(Larkspire::Wallet::GetItemCount("coin"), coins + 30);
        EXPECT_EQ(StarChestHandler::GetCurrentCount(), c.starsAfter);
        // Without this, the 1 written in one case could satisfy the check in the next, even if
        // that listener's write had not been saved.
        engine::Preferences::DeleteKey("LISTENER_PART");
    }
}

TEST_F(ClaimPopupFlowTest, TheCoinLandsOnTheCounterAtAboutOnePointThreeSeconds) {
    // The second pass has no counter to fly to or refresh, and the popup must still finish its
    // flight and close.
    for (bool withCounter : {true, false}) {
        SCOPED_TRACE(withCounter);
        CoinInfo* coins = withCounter ? Counter() : nullptr;
        if (!withCounter) ClaimPopupHandler::levelCoinInfo = nullptr;
        OpenAndWait(Param(0, Kind::QUEST));
        // The marker text can only go away through a refresh, so it tells whether the coin has
        // landed: still there at 1.1 s, replaced by the balance at 1.4 s.
        if (coins) coins->coinCount->text = "stale";  // after its own first refresh
        engine::GameObject* coin = popup->animReward[0].get_if();
        // The icon is part of the popup and is used again at the next opening, so the flight must
        // put it back where it started.
        const engine::Vector3 home = coin->transform().localPosition();
        Click("ClaimPopup/Claim");
        Seconds(1.1);
        EXPECT_TRUE(IsOpen("ClaimPopup"));
        EXPECT_TRUE(coin->activeSelf());
        EXPECT_FALSE(popup->animReward[1]->activeSelf()) << "the boosters land at 0.8 s";
        if (coins) {
            EXPECT_EQ(coins->coinCount->text, "stale");
        }
        Seconds(0.3);
        Settle();
        EXPECT_FALSE(IsOpen("ClaimPopup"));
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->transform().localPosition().x, home.x);
        EXPECT_EQ(coin->transform().localPosition().y, home.y);
        if (coins) {
            EXPECT_EQ(coins->coinCount->text, std::to_string(Larkspire::Wallet::GetItemCount("coin")));
            engine::GameObject::Destroy(counterObject.get());
        }
        Frames(1);
    }
}

TEST_F(ClaimPopupFlowTest, ALandingAfterThePopupWasClosedLeavesTheNextPopupOpen) {
    OpenAndWait(Param(0, Kind::STARCHEST));
    Click("ClaimPopup/Claim");
    // The popup goes away while its icons are still flying. Their landings, due at about 0.8 and
    // 1.3 s, then fall while StarChestPopup is open, and must not close that popup in place of
    // their own.
    PopupManager::CloseAll();
    Settle();
    Open("StarChestPopup", Value(0));
    Seconds(1.5);
    Settle();
    EXPECT_TRUE(IsOpen("StarChestPopup"));
    EXPECT_FALSE(IsOpen("ClaimPopup"));
}

TEST_F(ClaimPopupFlowTest, ASecondFlightOfAnIconEndsTheFirstWithoutItsSoundsOrCallback) {
    // The flight is called directly on a booster icon without opening the popup, so no grant or
    // closing is involved.
    engine::GameObject* icon = popup->animReward[1].get_if();
    int firstDone = 0, secondDone = 0;
    popup->RewardGainAnimation(icon, {3, 3, 0}, 0, [&] { ++firstDone; });
    Seconds(0.4);
    // The length of the record at this point separates the sounds of the two flights. It must not
    // grow when the second flight starts, and what follows it belongs to the second.
    const size_t heard = Played().size();
    popup->RewardGainAnimation(icon, {-3, -3, 0}, 0, [&] { ++secondDone; });
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(Played().size(), heard) << "the first flight's sounds are skipped";
    EXPECT_TRUE(icon->activeSelf());
    // A flight started without delay lands at 0.8 s, so 0.9 s covers the second one. The first
    // would have landed in that time too, had it not been ended, and its count must stay 0.
    Seconds(0.9);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(icon->activeSelf());
    const std::vector<std::string> clips = Played();
    EXPECT_EQ(std::vector<std::string>(clips.begin() + static_cast<long>(heard), clips.end()),
              (std::vector<std::string>{"get_reward", "get_coin"}));
}

}  // namespace
