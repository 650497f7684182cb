/*
 * Shows one bundle from the shop catalogue and sells it. Entering turns the parameter into a
 * catalogue id, and SetContents fills the views from that entry's rewards and price. The purchase
 * looks up the same id again, so the id field links what is shown to what is bought. The popup
 * closes with a result that tells its opener whether the player bought or cancelled.
 */
#include "metagame/BundleItemPopupHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/ItemManager.h"
#include "metagame/ShopItem.h"
#include "metagame/store/ShopItem.h"
#include "modules/locator/Facades.h"
#include "screenfw/PopupManager.h"
#include "screens/popups/AlertPopupHandler.h"

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get_if()) t->text = value;
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    // An unknown sprite name shows a placeholder instead of failing.
    if (engine::Image* i = image.get_if()) i->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get_if()) o->SetActive(active);
}

}  // namespace

std::string BundleItemPopupHandler::IdOf(BUNDLE_TYPE type) {
    switch (type) {
        case BUNDLE_TYPE::STARTER:
            return "starter";
        case BUNDLE_TYPE::CONTINUE1:
            return "continue1";
        case BUNDLE_TYPE::CONTINUE2:
            return "continue2";
    }
    // Reached when the enum holds a number outside the three named values.
    return "";
}

void BundleItemPopupHandler::OnWillEnter(const engine::Value& param) {
    const auto type = param.EnumCast<BUNDLE_TYPE>();
    // A parameter that is no bundle type leaves the id empty, replacing any id from an earlier
    // opening, and the assertion reports it.
    id = type ? IdOf(*type) : "";
    OrvModule::DependencyResolver::Debugger::Assert(
        !id.empty(), "BundleItemPopupHandler.OnWillEnter : no bundle type " + param.ToText());
    SetContents();
}

void BundleItemPopupHandler::SetContents() {
    // 1.
    const Larkspire::ShopItem* entry = ShopItem::Entry(id);
    OrvModule::DependencyResolver::Debugger::Assert(entry != nullptr,
                                                    "Bundle item " + id + " is null in bundleitemPopup");
    // Leaves before any view is touched, so the labels keep what they had.
    if (!entry) return;
    // An offer without one of the three shows none of it, not what the last offer showed.
    SetText(coinAmount, "0");
    SetText(readyBoosterAmount, "x0");
    SetText(ingameBoosterAmount, "x0");
    // 2.
    for (const auto& package : entry->rewards) {
        const std::string n = std::to_string(package.count);
        if (package.itemId == "coin") {
            SetText(coinAmount, n);
            // The picture follows the coin count, not the bundle id: 200 coins still show the
            // starter box, 201 the camper one. An offer without coins leaves the picture as it
            // was.
            SetSprite(bundleIcon,
                      package.count <= kStarterPictureCoins ? "img_bundle_starter" : "img_bundle_camper");
        } else if (package.itemId == "booster_rainbow") {
            SetText(readyBoosterAmount, "x" + n);
        } else if (package.itemId == "hammer") {
            SetText(ingameBoosterAmount, "x" + n);
        }
    }
    // 3.
    SetText(price, ItemManager::GetDisplayPrice(*entry));
    // 4.
    const bool starter = id == "starter";
    // Both continue bundles share one title, badge and description; only the starter differs.
    SetText(title, starter ? "Starter's Bundle" : "Don't give up!");
    SetSprite(badge, starter ? "img_50off" : "img_40off");
    SetActive(descGreen, starter);
    SetActive(descBrown, !starter);
}

void BundleItemPopupHandler::OnClickPurchase() {
    // An entry missing from the catalogue sells nothing (SetContents reported it).
    if (!ShopItem::Entry(id)) return;
    // The callbacks capture nothing from this object and reach the popup by name, so they do not
    // depend on it still existing when the purchase ends.
    ItemManager::BuyItem(id, [](bool success) {
        if (!success) return;
        auto close = [](const engine::Value&) {
            // Closes by name because the popup on top need not be this one once an alert has been
            // opened.
            PopupManager::CloseByName(NAME, static_cast<int>(EXIT_TYPE::PURCHASE));
        };
        // Bought is bought: when the alert cannot open, the offer still closes with PURCHASE.
        if (!PopupManager::Show(AlertPopupHandler::NAME,
                                static_cast<int>(AlertPopupHandler::POPUP_ENTER::PURCHASE_SUCCESS), close))
            close(engine::Value());
    });
}

void BundleItemPopupHandler::OnEscape() {
    OnClickClose();
}

void BundleItemPopupHandler::OnClickClose() {
    // Passes CANCEL so the opener can tell this from a purchase.
    PopupManager::Close(static_cast<int>(EXIT_TYPE::CANCEL));
}
