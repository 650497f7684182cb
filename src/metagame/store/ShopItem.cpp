/*
 * Answers questions about a catalogue entry: which button, target and method an action price
 * names, and whether the entry can be sold now. Address parts are split out of productId on each
 * call and nothing is cached. Whether it can be sold depends on the current wallet, so the answer
 * can change after any gain or use.
 */
#include "metagame/store/ShopItem.h"

#include "engine/core/Log.h"
#include "metagame/InventoryItem.h"
#include "metagame/Wallet.h"

namespace Larkspire {
namespace {

// Keeps empty parts, so n separators always give n + 1 parts and empty text gives one. Callers can
// thus test for exactly one separator by asking for two parts.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

const InventoryItem* ShopItem::Package::GetItem() const {
    return Wallet::Get(itemId);
}

bool ShopItem::Package::IsInfinite() const {
    return InventoryItem::IsInfinite(count);
}

namespace {

std::string Malformed(const ShopItem& item) {
    engine::Log::Error("Action ShopItem \"" + item.id + "\" PriceID is mal formrmed \n" +
                       "an action price id reads ButtonName@TargetObject.MethodName");
    return "";
}

}  // namespace

std::string ShopItem::GetBuyButtonName() const {
    if (IsCashPrice()) return "buy";
    const auto parts = SplitAt(productId, '@');
    return parts.size() == 2 ? parts[0] : Malformed(*this);
}

std::string ShopItem::GetActionTarget() const {
    if (IsCashPrice()) return "buy";
    const auto parts = SplitAt(productId, '@');
    if (parts.size() != 2) return Malformed(*this);
    const auto target = SplitAt(parts[1], '.');
    return target.size() == 2 ? target[0] : Malformed(*this);
}

// Splits the whole id at '.', so a second dot anywhere, even in the button name, makes three parts
// and counts as malformed.
std::string ShopItem::GetActionMethod() const {
    if (IsCashPrice()) return "buy";
    const auto parts = SplitAt(productId, '.');
    return parts.size() == 2 ? parts[1] : Malformed(*this);
}

bool ShopItem::IsInfinite() const {
    if (rewards.empty()) {
        engine::Log::Error("ShopItem \"" + id + "\" rewards is not set");
        return false;
    }
    return rewards.front().IsInfinite();
}

bool ShopItem::IsSellable() const {
    if (!enabled) return false;
    if (rewards.empty()) return true;
    const InventoryItem* item = rewards.front().GetItem();
    // A non-consumable the player has never owned has no wallet item, so a missing item means it
    // can be sold. The same answer comes back when there is no current wallet, after Wallet logs
    // its error.
    if (!item) return true;
    if (item->IsInfinite()) return false;
    // Consumables can be bought repeatedly; a non-consumable only while its count is below 1.
    return item->consumable || item->count < 1;
}

}  // namespace Larkspire
