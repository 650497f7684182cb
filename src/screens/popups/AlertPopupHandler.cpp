/*
 * Fills in the success texts on entry when the parameter asks for them; the back key takes the
 * same path as the close button.
 */
#include "screens/popups/AlertPopupHandler.h"

#include "engine/ui/Text.h"
#include "screenfw/PopupManager.h"

void AlertPopupHandler::OnWillEnter(const engine::Value& param) {
    if (param.AsInt() != static_cast<int>(POPUP_ENTER::PURCHASE_SUCCESS)) return;
    if (engine::Text* t = title.get_if()) t->text = "Success!";
    if (engine::Text* t = desc.get_if()) t->text = "Thank you\nfor your purchase!";
}

void AlertPopupHandler::OnClickClose() {
    PopupManager::Close();
}

void AlertPopupHandler::OnEscape() {
    OnClickClose();
}
