/*
 * Adds a full set of hearts in one call, then closes the popup.
 */
#include "screens/popups/AddHeartPopupHandler.h"

#include "metagame/HeartSystem.h"
#include "screenfw/PopupManager.h"

void AddHeartPopupHandler::OnClickRefill() {
    HeartSystem::Instance()->AddHeart(HeartSystem::MAX_HEART_COUNT, "refill");
    PopupManager::Close(closeResult);
}
