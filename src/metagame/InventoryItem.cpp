/*
 * Builds an item from the running catalogue's entry of the same id and keeps finite balance sums
 * in range.
 */
#include "metagame/InventoryItem.h"

#include <algorithm>

#include "metagame/TillboxContext.h"
#include "platform/Debugger.h"

namespace Larkspire {

InventoryItem::InventoryItem(const std::string& itemId) : id(itemId), hidden(false) {
    TillboxContext* context = TillboxContext::Instance();
    const InventoryItem* entry = context ? context->GetInventoryItemByID(itemId) : nullptr;
    Diagnostics::Debugger::Assert(entry != nullptr, "Inventory Item Not Found : " + itemId);
    // Only id is set by now; hidden is false here, not the header's default of true.
    if (!entry) return;
    name = entry->name;
    consumable = entry->consumable;
    hidden = entry->hidden;
    count = entry->count < 0 ? kInfinite : entry->count;
}

int32_t InventoryItem::SaturatedSum(int64_t held, int64_t change) {
    // Holding 2147483640 and gaining 100 gives 2147483646, not the infinite mark; 3 held and a
    // change of -5 give 0.
    return static_cast<int32_t>(std::clamp<int64_t>(held + change, 0, kMaxFinite));
}

}  // namespace Larkspire
