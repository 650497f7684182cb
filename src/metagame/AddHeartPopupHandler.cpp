/*
 * Runs the popup that sells the missing lives for coins or gives one for a watched video. Entering
 * subscribes to the heart system's two events and paints count, price and coins at once; the
 * events then repaint it until leaving or destruction resets the subscriptions. The count handler
 * derives the price and the button state from the wallet, and a refill click calls it again before
 * charging, so the amount taken matches the lives at that moment.
 */
#include "metagame/AddHeartPopupHandler.h"

#include <cstdio>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/HeartSystem.h"
#include "metagame/InventoryItem.h"
#include "metagame/ItemManager.h"
#include "metagame/Wallet.h"
#include "modules/sound/LSSoundHelper.h"
#include "screenfw/PopupManager.h"
#include "screens/map/LevelOverlayHandler.h"
#include "services/AdManager.h"

using OrvModule::LSSound::LSSoundHelper;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get_if()) t->text = value;
}

// The wallet's lives; an infinite count is full.
int Lives() {
    const Larkspire::InventoryItem* item = Larkspire::Wallet::Get("heart");
    // A wallet without a heart entry counts as no lives, so the refill is priced for the full set.
    if (!item) return 0;
    return item->IsInfinite() ? HeartSystem::MAX_HEART_COUNT : item->count;
}

}  // namespace

std::string AddHeartPopupHandler::CountdownText(bool infinite, int, int minutes, int seconds,
                                                const std::string& shown) {
    // Handing back the text already shown leaves the label unchanged while lives are infinite.
    if (infinite) return shown;
    if (minutes <= 0 && seconds <= 0) return "MAX";
    char text[64];
    // Both numbers are padded to two digits: 0 minutes and 9 seconds read "00:09".
    std::snprintf(text, sizeof text, "Next life in:\n<size=55>%02d:%02d</size>", minutes, seconds);
    return text;
}

void AddHeartPopupHandler::OnWillEnter(const engine::Value&) {
    // The heart system is made on first use: its routine is what raises the events below.
    HeartSystem::Instance();
    // The handlers hold a reference instead of a bare pointer, so an event that finds the popup
    // gone does nothing.
    engine::Ref<AddHeartPopupHandler> self(this);
    timeChanged = HeartSystem::onChangeTime().Subscribe([self](bool infinite, int h, int m, int s) {
        if (AddHeartPopupHandler* p = self.get_if()) p->onChangeTime(infinite, h, m, s);
    });
    heartChanged = HeartSystem::onChangeHeart().Subscribe([self](bool infinite) {
        if (AddHeartPopupHandler* p = self.get_if()) p->onChangeHeart(infinite);
    });
    // Paints the state now instead of waiting for the next event; the handler ignores its argument
    // and reads the wallet.
    onChangeHeart(false);
    RefreshCoins();
}

void AddHeartPopupHandler::OnDidLeave() {
    heartChanged.Reset();
    timeChanged.Reset();
}

void AddHeartPopupHandler::OnDestroy() {
    heartChanged.Reset();
    timeChanged.Reset();
}

void AddHeartPopupHandler::OnEscape() {
    OnClickClose();
}

void AddHeartPopupHandler::OnClickClose() {
    PopupManager::Close();
}

void AddHeartPopupHandler::onChangeHeart(bool) {
    const Larkspire::InventoryItem* item = Larkspire::Wallet::Get("heart");
    SetText(heartCount, item && item->IsInfinite() ? "\u221E" : std::to_string(item ? item->count : 0));
    const int lives = Lives();
    engine::CanvasGroup* group = alphaGroup.get_if();
    if (lives < HeartSystem::MAX_HEART_COUNT) {
        // Two missing lives cost 2 * 20 = 40 coins. The click handler charges this field, so it
        // must be current before any payment.
        cost = (HeartSystem::MAX_HEART_COUNT - lives) * HEART_PRICE;
        if (group) {
            group->alpha = 1;
            group->interactable = true;
            group->blocksRaycasts = true;
        }
    } else {
        // With nothing to sell the price is 0 and the group is dimmed and takes no input.
        cost = 0;
        if (group) {
            group->alpha = kDisabledAlpha;
            group->interactable = false;
            group->blocksRaycasts = false;
        }
    }
    SetText(refillCost, std::to_string(cost));
}

void AddHeartPopupHandler::onChangeTime(bool infinite, int hours, int minutes, int seconds) {
    engine::Text* t = textTime.get_if();
    if (!t) return;
    t->text = CountdownText(infinite, hours, minutes, seconds, t->text);
}

void AddHeartPopupHandler::RefreshCoins() {
    if (CoinInfo* coins = coinInfo.get_if()) coins->Refresh();
}

void AddHeartPopupHandler::OnClickRefill() {
    onChangeHeart(false);  // the price of the lives as they are at the click
    // Also covers lives that filled up since the last repaint: nothing is charged and the popup
    // stays open.
    if (Lives() >= HeartSystem::MAX_HEART_COUNT) return;
    const int coins = ItemManager::ItemCount(ItemManager::ITEM_TYPE::COIN);
    // Infinite coins pay any price; the wallet leaves them as they are.
    if (!Larkspire::InventoryItem::IsInfinite(coins) && coins < cost) {
        // Too few coins leads to the shop. Its callback only refreshes the coin displays, so the
        // player has to click refill again after buying.
        engine::Ref<AddHeartPopupHandler> self(this);
        PopupManager::Show("ShopPopup", [self](const engine::Value&) {
            LevelOverlayHandler::UpdateCoin();
            if (AddHeartPopupHandler* p = self.get_if()) p->RefreshCoins();
        });
        return;
    }
    ItemManager::Use(ItemManager::ITEM_TYPE::COIN, cost, ItemManager::LogType::NONE);
    LSSoundHelper::Play("heart_charge");
    HeartSystem::Instance()->AddHeart(HeartSystem::MAX_HEART_COUNT, "addheartpopup");
    // The map overlay and this popup show coins separately, so both are refreshed after the
    // payment.
    LevelOverlayHandler::UpdateCoin();
    RefreshCoins();
    PopupManager::Close();
}

void AddHeartPopupHandler::OnClickVideo() {
    if (Lives() >= HeartSystem::MAX_HEART_COUNT) return;
    AdManager* ads = AdManager::Instance();
    // With no ad manager or no video ready the click has no effect.
    if (!ads || !ads->IsPossibleToShowVideo()) return;
    engine::Ref<AddHeartPopupHandler> self(this);
    ads->ShowVideo("video", [self](bool watched) {
        // An unfinished video earns nothing and leaves the popup open.
        if (!watched || !self) return;
        LSSoundHelper::Play("heart_charge");
        HeartSystem::Instance()->AddHeart(1, "addheartpopup_video");
        PopupManager::Close();
    });
}
