/*
 * The back key takes the same path as the Close button.
 */
#include "screens/popups/ErrorPopupHandler.h"

#include "screenfw/PopupManager.h"

void ErrorPopupHandler::OnClickClose() {
    PopupManager::Close();
}

void ErrorPopupHandler::OnEscape() {
    OnClickClose();
}
