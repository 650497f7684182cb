/*
 * Runs a store purchase behind a screen lock and reports its outcome. BuyItem locks the screen and
 * hands the entry to the store service; the answer logs a success or shows the network error, then
 * calls the caller back and unlocks. Other failures show nothing here and reach the caller only as
 * false.
 */
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "metagame/ItemManager.h"
#include "metagame/StoreService.h"
#include "metagame/Tillbox.h"
#include "metagame/TillboxContext.h"
#include "platform/Context.h"
#include "platform/ZeltHelper.h"
#include "screenfw/PopupManager.h"
#include "screenfw/director/Scene.h"
#include "screens/popups/ErrorPopupHandler.h"

namespace {

int RecentPlayedLevel() {
    auto root = Root::Data();
    return root && root->gameData ? root->gameData->record().RecentPlayedLevel : 0;
}

}  // namespace

void ItemManager::SendBuyLog(const Larkspire::ShopItem& item) {
    // The count includes this purchase, so the first one logs "1"; it is saved before the event is
    // sent.
    const int count = engine::Preferences::GetInt(PURCHASE_COUNT_KEY, 0) + 1;
    engine::Preferences::SetInt(PURCHASE_COUNT_KEY, count);
    engine::Preferences::Save();
    ZeltHelper::logEvent("Buy", {engine::Value(std::to_string(RecentPlayedLevel())), engine::Value(item.productId),
                                 engine::Value(item.price), engine::Value(std::to_string(count))});
}

void ItemManager::BuyItem(const std::string& id, std::function<void(bool)> callback) {
    TillboxContext* context = Larkspire::Context::Tillbox();
    const Larkspire::ShopItem* item = context ? context->GetShopItemByID(id) : nullptr;
    // A copy for the answer, which may come after the catalogue changed.
    const Larkspire::ShopItem entry = item ? *item : Larkspire::ShopItem{};
    OrvModule::SceneDirector::Scene::Lock(true, "");
    // An unknown id still goes to the store service, as null. The lambda owns its copies because
    // BuyItem may have returned before the answer comes.
    StoreService::ProcessBuyItem(item, [entry, callback](const std::string& result) {
        bool answer = false;
        if (result == Larkspire::Store::ToString(Larkspire::Store::RESULT::success)) {
            SendBuyLog(entry);
            answer = true;
        } else if (result == Larkspire::Store::ToString(Larkspire::Store::RESULT::NetworkNotReachable)) {
            PopupManager::Show(ErrorPopupHandler::NAME);
        }
        // The callback runs while the screen is still locked; each result ends in the Unlock that
        // pairs with the Lock above.
        if (callback) callback(answer);
        OrvModule::SceneDirector::Scene::Unlock();
    });
}
