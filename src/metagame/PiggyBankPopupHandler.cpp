/*
 * Runs the popup that breaks the bank, from the price on its button to the coins counted into its
 * counter. A press goes through OnClickPurchase to the store, the answer moves the coins and
 * reaches OnPurchased, and from there the alert and the coin flight lead to CloseWith.
 * possible2ClosePopoup guards that chain: it is lowered before the purchase and raised again on
 * failure or once the flight is done.
 */
#include "metagame/PiggyBankPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/ItemManager.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/TillboxContext.h"
#include "metagame/Wallet.h"
#include "modules/locator/Facades.h"
#include "platform/Context.h"
#include "screenfw/PopupManager.h"
#include "screens/popups/AlertPopupHandler.h"

namespace DR = OrvModule::DependencyResolver;

namespace {

// The catalogue's "goldreserve", asserted: none when the catalogue lacks it.
const Larkspire::ShopItem* GoldReserve() {
    TillboxContext* context = Larkspire::Context::Tillbox();
    const Larkspire::ShopItem* item =
        context ? context->GetShopItemByID(PiggyBankPopupHandler::PIGGY_SHOP_ID) : nullptr;
    DR::Debugger::Assert(item != nullptr,
                         std::string("Bundle item ") + PiggyBankPopupHandler::PIGGY_SHOP_ID + " is null");
    return item;
}

// The break: the bank's coins into the wallet, saved before the bank empties, so no crash loses
// them or leaves them in both. Answers the coins moved.
int BreakTheBank() {
    // Read before Init sets the bank to 0; the alert and the flight need this amount afterwards.
    const int amount = PiggyBankManager::TotalCount();
    DR::Wallet::Gain("coin", amount);
    if (!Larkspire::Wallet::Save())
        DR::Debugger::LogError("PiggyBankPopupHandler : the wallet could not be saved");
    PiggyBankManager::Init();
    return amount;
}

}  // namespace

void PiggyBankPopupHandler::OnWillEnter(const engine::Value&) {
    // 1.
    RefreshPiggyStatus();
    const Larkspire::ShopItem* item = GoldReserve();
    if (CoinInfo* coins = coinInfo.get_if()) coins->Refresh();
    possible2ClosePopoup = true;
    if (engine::Text* t = price.get_if()) {
        // The same threshold as in OnClickPurchase, so the label and what the press does agree: at
        // 599 coins it plays, at 600 it buys.
        if (PiggyBankManager::TotalCount() < PiggyBankManager::MIN_COUNT)
            t->text = "Play!";
        else
            t->text = item ? ItemManager::GetDisplayPrice(*item) : "";
    }
}

void PiggyBankPopupHandler::RefreshPiggyStatus() {
    const int coins = PiggyBankManager::TotalCount();
    // Measured against FULL_COUNT at any count, unlike PiggyBankManager::ProgressPercent: 450
    // coins fill half of this bar but three quarters of the widget's.
    if (engine::Image* fill = progress.get_if())
        fill->fillAmount = static_cast<float>(coins) / static_cast<float>(PiggyBankManager::FULL_COUNT);
    if (engine::Text* t = piggybankCoinCount.get_if()) t->text = std::to_string(coins);
}

void PiggyBankPopupHandler::OnClickPurchase() {
    // 2.
    if (!possible2ClosePopoup) return;
    if (PiggyBankManager::TotalCount() < PiggyBankManager::MIN_COUNT) {
        CloseWith(EXIT_TYPE::PLAY);
        return;
    }
    // Nothing to sell without the catalogue entry.
    if (!GoldReserve()) return;
    // Lowered before the store is asked, so a second press cannot start another purchase while the
    // answer is pending.
    possible2ClosePopoup = false;
    engine::Ref<PiggyBankPopupHandler> self(this);
    ItemManager::BuyItem(PIGGY_SHOP_ID, [self](bool success) {
        // A paid break is granted even when the popup is gone by the answer.
        const int amount = success ? BreakTheBank() : 0;
        if (PiggyBankPopupHandler* p = self.get_if()) p->OnPurchased(success, amount);
    });
}

void PiggyBankPopupHandler::OnPurchased(bool success, int amount) {
    // 3.
    if (!success) {
        possible2ClosePopoup = true;
        // The bank is untouched after a failed purchase; the popup stays open and the button works
        // again.
        return;
    }
    // 4. and 5.
    engine::Ref<PiggyBankPopupHandler> self(this);
    PopupManager::Show(AlertPopupHandler::NAME,
                       static_cast<int>(AlertPopupHandler::POPUP_ENTER::PURCHASE_SUCCESS),
                       [self, amount](const engine::Value&) {
                           PiggyBankPopupHandler* p = self.get_if();
                           // With the popup gone there is nothing left to animate; the coins went
                           // into the wallet before the alert was shown.
                           if (!p) return;
                           auto done = [self] {
                               if (PiggyBankPopupHandler* q = self.get_if()) {
                                   q->possible2ClosePopoup = true;
                                   q->CloseWith(EXIT_TYPE::CLOSE);
                               }
                           };
                           CoinInfo* coins = p->coinInfo.get_if();
                           // Without a counter no flight would ever call done, so the popup closes
                           // at once.
                           if (!coins) return done();
                           const engine::GameObject* from = p->fromCoinTr.get_if();
                           coins->MoveToMyCoin(from ? from->transform().position() : engine::Vector3{},
                                               kFlightCoins, amount, done);
                       });
}

void PiggyBankPopupHandler::OnClickClose() {
    // 6.
    if (!possible2ClosePopoup) return;
    CloseWith(EXIT_TYPE::CLOSE);
}

void PiggyBankPopupHandler::OnEscape() {
    OnClickClose();
}

// Does not look at possible2ClosePopoup; callers that must respect it test it first.
void PiggyBankPopupHandler::CloseWith(EXIT_TYPE type) {
    PopupManager::Close(static_cast<int>(type));
}
