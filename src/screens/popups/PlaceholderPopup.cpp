/*
 * Holds the placeholder names and their shared behaviour: entering keeps the parameter and reports
 * it to StandIn under the popup's own name, and both ways out close with closeResult.
 */
#include "screens/popups/PlaceholderPopup.h"

#include "platform/StandIn.h"
#include "screenfw/PopupManager.h"

const char* const PlaceholderPopup::kNames[] = {"ShopPopup", "DailyWheelPopup", "BundleItemPopup", "PiggyBankPopup"};
const int PlaceholderPopup::kNameCount = static_cast<int>(std::size(PlaceholderPopup::kNames));

void PlaceholderPopup::OnWillEnter(const engine::Value& param) {
    lastParam = param;
    StandIn::Call(GetName() + "::Show", {param});
}

void PlaceholderPopup::OnEscape() {
    OnClickClose();
}

void PlaceholderPopup::OnClickClose() {
    PopupManager::Close(closeResult);
}
