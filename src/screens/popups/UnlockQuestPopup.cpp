/*
 * Closes the popup through PopupManager with a result string; escape takes the close button's
 * path.
 */
#include "screens/popups/UnlockQuestPopup.h"

#include "screenfw/PopupManager.h"

void UnlockQuestPopup::OnEscape() {
    OnClickClose();
}

void UnlockQuestPopup::OnClickQuest() {
    PopupManager::Close("quest");
}

void UnlockQuestPopup::OnClickClose() {
    PopupManager::Close("close");
}
