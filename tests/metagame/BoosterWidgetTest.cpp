// The ready popup's three booster toggles, clicked as a player clicks them: the lock, the count or
// the plus, the selection, and the purchase popup for a booster none of which is owned.
#include "metagame/BoosterWidget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "metagame/AddBoosterPopupHandler.h"
#include "metagame/CoinInfo.h"
#include "metagame/InventoryItem.h"
#include "metagame/ItemManager.h"
#include "metagame/Wallet.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/popups/PopupsFixture.h"
#include "screens/uikit/ButtonCommon.h"

namespace {

using engine::Value;
using Larkspire::Wallet;
using popups_test::PopupsTest;

// Unlocks the boosters for each test, since a locked widget takes no input; the test of the lock
// turns that off again itself.
class BoosterWidgetTest : public PopupsTest {
  protected:
    BoosterWidgetTest() { Root::Data()->gameData->record().boosterUnlocked = true; }
    // The overlay's counter is a static reference that one test points at an object of its own, so
    // it is emptied here for the tests that follow.
    ~BoosterWidgetTest() override { LevelOverlayHandler::CoinInfo = {}; }

    // Looks inside the popup, so open ReadyPopup first and fetch the widget again after reopening
    // it.
    BoosterWidget* Widget(const char* name) { return Get<BoosterWidget>(std::string("ReadyPopup/") + name); }
    // Sets the wallet entry directly, without a purchase. The id must name an existing entry, as
    // the result of Get is used unchecked.
    static void SetCount(const std::string& id, int count) { Wallet::current()->Get(id)->count = count; }
    static bool On(const engine::Ref<engine::GameObject>& o) { return o.get_if()->activeSelf(); }
    // A missing sprite gives an empty name, so the comparison fails with a readable message
    // instead of following a null pointer.
    static std::string Sprite(const engine::Ref<engine::Image>& i) {
        return i.get_if()->sprite() ? i.get_if()->sprite()->name : "";
    }
};

TEST_F(BoosterWidgetTest, ShowsItsIconAndTheCountOrThePlus) {
    struct Case {
        const char* widget;
        const char* wallet;
        const char* icon;
        int count;
        const char* text;  // the count's text; the plus shows instead when empty
    };
    // Zero is the only count here that shows the plus. Both -1 and kInfinite count as owned and
    // are drawn as the infinity sign.
    const Case cases[] = {
        {"BoosterRainbow", "booster_rainbow", "img_rainbow_ready", 2, "2"},
        {"BoosterLine", "booster_line", "img_line_ready", 0, ""},
        {"BoosterBomb", "booster_bomb", "img_bomb_ready", 7, "7"},
        {"BoosterBomb", "booster_bomb", "img_bomb_ready", -1, "\u221E"},
        {"BoosterRainbow", "booster_rainbow", "img_rainbow_ready", Larkspire::InventoryItem::kInfinite,
         "\u221E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + " " + std::to_string(c.count));
        // The wallet is set before the popup opens, so the count is already there when the widget
        // is first drawn.
        SetCount(c.wallet, c.count);
        Open("ReadyPopup", 0);
        BoosterWidget* w = Widget(c.widget);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Sprite(w->imageIcon), c.icon);
        EXPECT_EQ(Sprite(w->unlockImageIcon), c.icon);
        EXPECT_EQ(Sprite(w->imageBg), "btn_booster_ready");
        const bool owned = c.text[0] != '\0';
        EXPECT_EQ(On(w->goCount), owned);
        EXPECT_EQ(On(w->goAdd), !owned);
        if (owned) {
            EXPECT_EQ(w->textItemCount.get_if()->text, c.text);
        }
        EXPECT_FALSE(w->IsOn());
        // Closed after each row, so the next row's widget is set up from its own count.
        Click("ReadyPopup/Close");
    }
}

TEST_F(BoosterWidgetTest, TappingAnOwnedBoosterTogglesItsSelection) {
    // Two in the wallet, and an infinite one that is owned just the same.
    SetCount("booster_line", 2);
    // A negative count must not be mistaken for none owned, which would open the purchase popup
    // instead of selecting.
    SetCount("booster_bomb", -1);
    Open("ReadyPopup", 0);
    for (const char* name : {"BoosterLine", "BoosterBomb"}) {
        SCOPED_TRACE(name);
        BoosterWidget* w = Widget(name);
        // The first tap selects and the second clears the selection, and the background sprite has
        // to follow both ways.
        Click(std::string("ReadyPopup/") + name);
        EXPECT_TRUE(w->IsOn());
        EXPECT_TRUE(w->Selected());
        EXPECT_TRUE(On(w->goSelected));
        EXPECT_EQ(Sprite(w->imageBg), "btn_booster_ready_select");
        Click(std::string("ReadyPopup/") + name);
        EXPECT_FALSE(w->IsOn());
        EXPECT_FALSE(On(w->goSelected));
        EXPECT_EQ(Sprite(w->imageBg), "btn_booster_ready");
    }
    EXPECT_EQ(Wallet::GetItemCount("booster_line"), 2) << "choosing spends nothing";
    // Only the ready popup is open, so none of the four taps led to a purchase offer.
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ReadyPopup"}));
}

TEST_F(BoosterWidgetTest, NoneOwnedOpensThePurchasePopupAndItsCloseRefreshes) {
    SetCount("booster_rainbow", 0);
    // The map overlay's counter hears of the coins spent in the popup.
    auto counter = engine::GameObject::Create("Counter");
    auto* coins = counter->AddComponent<CoinInfo>();
    // The counter and its text sit on one object; the purchase below must reach this text through
    // the overlay's static reference.
    coins->coinCount = engine::Ref<engine::Text>(counter->AddComponent<engine::Text>());
    LevelOverlayHandler::CoinInfo = engine::Ref<CoinInfo>(coins);
    Open("ReadyPopup", 0);
    BoosterWidget* w = Widget("BoosterRainbow");
    // With none owned the tap opens the offer on top of the ready popup and leaves the toggle off.
    Click("ReadyPopup/BoosterRainbow");
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ReadyPopup", "AddBoosterPopup"}));
    const AddBoosterPopupHandler* offer = Get<AddBoosterPopupHandler>("AddBoosterPopup");
    ASSERT_NE(offer, nullptr);
    // The offer has to know where it was opened from and which booster it sells; the rainbow
    // widget passes its own type.
    EXPECT_EQ(offer->enterType, AddBoosterPopupHandler::POPUP_ENTER::BOOSTER_ITEM);
    EXPECT_EQ(offer->itemType, ItemManager::ITEM_TYPE::BOOSTER_RAINBOW);
    EXPECT_FALSE(w->IsOn());
    // Three bought for 500 coins; the purchase closes the popup.
    SetCount("coin", 600);
    // 600 coins less 500 leave 100 on the counter, and the widget goes from the plus to a count of
    // 3 without the ready popup being reopened.
    Click("AddBoosterPopup/Row3/Buy");
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ReadyPopup"}));
    EXPECT_EQ(w->textItemCount.get_if()->text, "3");
    EXPECT_TRUE(On(w->goCount));
    EXPECT_FALSE(On(w->goAdd));
    EXPECT_EQ(coins->coinCount.get_if()->text, "100");
    // Buying does not select the booster; that still takes a tap of its own.
    Click("ReadyPopup/BoosterRainbow");
    EXPECT_TRUE(w->IsOn()) << "owned now: the next tap chooses it";
}

TEST_F(BoosterWidgetTest, WhileLockedItShowsTheLockAndTakesNoInput) {
    Root::Data()->gameData->record().boosterUnlocked = false;
    // One booster is owned and one is not, so the lock is tried on both paths: selecting, and
    // opening the purchase popup.
    SetCount("booster_line", 2);
    SetCount("booster_bomb", 0);
    Open("ReadyPopup", 0);
    for (const char* name : {"BoosterLine", "BoosterBomb"}) {
        SCOPED_TRACE(name);
        BoosterWidget* w = Widget(name);
        EXPECT_TRUE(w->IsLocked());
        EXPECT_TRUE(On(w->goLock));
        EXPECT_FALSE(On(w->goUnlock));
        EXPECT_FALSE(w->toggle.get_if()->interactable);
        EXPECT_FALSE(w->buttonCommon.get_if()->enabled()) << "no press effect either";
        Click(std::string("ReadyPopup/") + name);
        // A direct call goes around the toggle's interactable flag, so the handler has to check
        // the lock itself.
        w->OnClickItem();  // nor from code
        EXPECT_FALSE(w->IsOn());
    }
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ReadyPopup"}));
    Click("ReadyPopup/Close");
    // Unlocked at the next opening.
    Root::Data()->gameData->record().boosterUnlocked = true;
    // The lock state is picked up when the popup opens, hence the close and the second opening
    // after the unlock.
    Open("ReadyPopup", 0);
    EXPECT_TRUE(On(Widget("BoosterLine")->goUnlock));
    EXPECT_TRUE(Widget("BoosterLine")->toggle.get_if()->interactable);
    EXPECT_TRUE(Widget("BoosterLine")->buttonCommon.get_if()->enabled());
}

}  // namespace
