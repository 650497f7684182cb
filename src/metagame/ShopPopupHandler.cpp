/*
 * Switches the shop's goods on and off by two conditions: whether the starter bundle can still be
 * bought and whether the more button has been used.
 */
#include "metagame/ShopPopupHandler.h"

#include "engine/core/GameObject.h"
#include "metagame/ShopBundleItem.h"
#include "screenfw/PopupManager.h"
#include "screens/Function.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(active);
}

}  // namespace

void ShopPopupHandler::OnWillEnter(const engine::Value&) {
    SetActive(btnMore, true);
    for (const auto& good : hiddenGoods) SetActive(good, false);
    if (ShopBundleItem* starter = starterBundle.get_if())
        starterPurchased_ = starter->OnPurchased.Subscribe([self = engine::Ref<ShopPopupHandler>(this)] {
            if (ShopPopupHandler* shop = self.get_if()) shop->RefreshBundles();
        });
    // Must follow the resets above: it reads the more button's state, and showBundles[1] may also
    // be among hiddenGoods, which would otherwise leave it hidden.
    RefreshBundles();
}

void ShopPopupHandler::RefreshBundles() {
    if (showBundles.size() < 2) return;
    if (Function::IsStarterBundlePurchasable()) {
        SetActive(showBundles[0], true);
        const engine::GameObject* more = btnMore.get_if();
        // While the starter offer shows, the other bundles wait until the more button is gone; a
        // missing button counts as gone.
        SetActive(showBundles[1], !(more && more->activeSelf()));
    } else {
        SetActive(showBundles[0], false);
        SetActive(showBundles[1], true);
    }
}

void ShopPopupHandler::OnClickMore() {
    SetActive(btnMore, false);
    for (const auto& good : hiddenGoods) SetActive(good, true);
}

void ShopPopupHandler::OnEscape() {
    OnClickClose();
}

void ShopPopupHandler::OnClickClose() {
    PopupManager::Close();
}
