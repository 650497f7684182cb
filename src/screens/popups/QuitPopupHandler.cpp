/*
 * Each answer closes the popup with a number, 1 to quit and 0 to resume.
 */
#include "screens/popups/QuitPopupHandler.h"

#include "screenfw/PopupManager.h"

void QuitPopupHandler::OnEscape() {
    OnClickClose();
}

void QuitPopupHandler::OnClickQuit() {
    PopupManager::Close(static_cast<int>(EXIT_TYPE::QUIT));
}

void QuitPopupHandler::OnClickClose() {
    PopupManager::Close(static_cast<int>(EXIT_TYPE::RESUME));
}
