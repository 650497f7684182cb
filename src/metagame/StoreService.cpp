/*
 * Takes a catalogue entry through a cash purchase: it checks the entry, hands its price id to
 * Tillbox, and grants the rewards when the answer is success. The caller's callback gets the
 * result name last, after the grant, so it can already read the new wallet. Restoring follows a
 * similar path, with a confirmation alert in front and a plain yes or no as the answer.
 */
#include "metagame/StoreService.h"

#include "metagame/Tillbox.h"
#include "modules/locator/Facades.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"
#include "modules/locale/Locale.h"

namespace {

using Larkspire::Store::RESULT;
using Larkspire::Store::ToString;
namespace DR = OrvModule::DependencyResolver;

// A refusal is answered on the next frame, as the store answers: the caller's lock is on by then.
void AnswerNextFrame(const StoreService::BuyCallback& callback, RESULT result) {
    TaskManager::DoNextFrame([callback, result] {
        Larkspire::Platform::SafeCallback(callback, std::string(ToString(result)));
    });
}

}  // namespace

void StoreService::ProcessBuyItem(const Larkspire::ShopItem* item, BuyCallback buyCallback) {
    DR::Debugger::Assert(item != nullptr, "item is null");
    // The assert alone is not relied on to stop the call, so each check is followed by its own
    // refusal.
    if (!item) return AnswerNextFrame(buyCallback, RESULT::InvalidId);
    const bool sellable = item->IsSellable();
    DR::Debugger::Assert(sellable, "item is not sellable :" + item->id);
    // An owned non-consumable is not sold twice: refused before the store hears of it.
    if (!sellable) return AnswerNextFrame(buyCallback, RESULT::UnavailableProduct);
    Larkspire::Diagnostics::Debugger::Log("StoreService.ProcessBuyItem >>> " + item->id);
    // Both kinds of non-cash price end in the same InvalidPriceId answer; only the assert message
    // differs.
    if (!item->IsCashPrice()) {
        if (item->IsActionPrice())
            DR::Debugger::Assert(false, "Action Price item buy : " + item->id);
        else
            DR::Debugger::Assert(false, "StoreService::ProcessBuyItem - Plz Don't use CoinPrice at ProcessBuyItem!!");
        return AnswerNextFrame(buyCallback, RESULT::InvalidPriceId);
    }
    // The answer can come after this call has returned, so the lambda holds its own copy of the
    // entry and not the caller's pointer.
    const Larkspire::ShopItem entry = *item;
    Larkspire::Store::Tillbox::AskForBuy(
        entry.GetPriceID(), entry.consumable(),
        [entry, buyCallback](const std::string& result, const std::string& transactionId) {
            // Results are compared by name, so this must stay the text that ToString gives for
            // success.
            const bool success = result == ToString(RESULT::success);
            // The rewards, the transaction id and the payer flag are saved together.
            if (success) Larkspire::Store::Tillbox::Grant(entry, transactionId, "iap");
            Larkspire::Diagnostics::Debugger::Log(std::string("StoreService.ProcessBuyItem <<< : ") +
                                                  (success ? "S" : "F") + " :" + entry.id);
            Larkspire::Platform::SafeCallback(buyCallback, result);
        });
}

void StoreService::RestorePurchases() {
    RestorePurchases(nullptr);
}

void StoreService::RestorePurchases(std::function<void(bool)> callback) {
    Larkspire::NativeInterface::ShowAlert(
        "", Locale::GetString("restore_message"), Locale::GetString("ok"), Locale::GetString("cancel"),
        [callback](bool ok) {
            // Cancelling answers false, the same as a failed restore; the caller cannot tell the
            // two apart.
            if (!ok) {
                Larkspire::Platform::SafeCallback(callback, false);
                return;
            }
            // The restored ids are dropped here and only the result is passed on.
            Larkspire::Store::Tillbox::RestoreAllPurchases(
                [callback](const std::string& result, const std::vector<std::string>&) {
                    Larkspire::Platform::SafeCallback(callback, result == ToString(RESULT::success));
                });
        });
}
