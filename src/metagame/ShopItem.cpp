/*
 * Fills a single-item card from the catalogue and runs the purchase that bundle cards share. Init
 * and Purchase both go through Entry, so a missing context and an unknown id end the same way: the
 * card shows kNoItem, and a buy stops before the store is asked.
 */
#include "metagame/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "metagame/ItemManager.h"
#include "metagame/TillboxContext.h"
#include "modules/locator/Facades.h"
#include "platform/Context.h"
#include "screenfw/PopupManager.h"
#include "screens/map/LevelOverlayHandler.h"
#include "screens/popups/AlertPopupHandler.h"

namespace {

void SetText(const engine::Component& card, const std::string& path, const std::string& text) {
    if (engine::Transform* t = card.transform().Find(path))
        if (auto* label = t->gameObject().GetComponent<engine::Text>()) label->text = text;
}

}  // namespace

const Larkspire::ShopItem* ShopItem::Entry(const std::string& id) {
    TillboxContext* context = Larkspire::Context::Tillbox();
    return context ? context->GetShopItemByID(id) : nullptr;
}

void ShopItem::Init() {
    // 1.
    const Larkspire::ShopItem* entry = Entry(id);
    if (!entry) {
        SetText(*this, "BtnBuy/text", kNoItem);
        return;
    }
    // 2.
    for (const auto& package : entry->rewards)
        SetText(*this, package.itemId + "count", std::to_string(package.count));
    // 3.
    SetText(*this, "BtnBuy/text", ItemManager::GetDisplayPrice(*entry));
}

void ShopItem::OnClick() {
    Purchase(id, [self = engine::Ref<ShopItem>(this)] {
        if (ShopItem* card = self.get_if()) card->OnPurchased.Raise();
    });
}

void ShopItem::Purchase(const std::string& id, std::function<void()> answered) {
    const bool known = Entry(id) != nullptr;
    OrvModule::DependencyResolver::Debugger::Assert(known, "ShopItem.OnClick : no catalogue entry " + id);
    // Returns on its own account, so that BuyItem is not reached with an unknown id even if Assert
    // lets the call go on.
    if (!known) return;
    // Runs on failure too: only the popup depends on success. The coin counter is refreshed before
    // answered runs, and answered may be empty.
    ItemManager::BuyItem(id, [answered = std::move(answered)](bool success) {
        if (success)
            PopupManager::Show(AlertPopupHandler::NAME,
                               static_cast<int>(AlertPopupHandler::POPUP_ENTER::PURCHASE_SUCCESS));
        LevelOverlayHandler::UpdateCoin();
        if (answered) answered();
    });
}
