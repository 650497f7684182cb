/*
 * Fills one popup parent by running the GamePopupViews builders in turn against the same
 * Transform, then adds the placeholder cards and finally the quest toasts. The handlers the
 * builders return are dropped here, so this code keeps no pointer to the popups it adds.
 */
#include "screens/popups/GamePopups.h"

#include "metagame/AlertPopupManager.h"
#include "screens/popups/GamePopupViews.h"
#include "screens/popups/PlaceholderPopup.h"

void GamePopups::RegisterTypes() {
    // The popups are built in code (GamePopupViews): no template types to register.
}

void GamePopups::BuildAll(engine::Transform& popupParent) {
    RegisterTypes();
    GamePopupViews::BuildReady(popupParent);
    GamePopupViews::BuildStart(popupParent);
    GamePopupViews::BuildPause(popupParent);
    GamePopupViews::BuildContinue(popupParent);
    GamePopupViews::BuildFail(popupParent);
    GamePopupViews::BuildClear(popupParent);
    GamePopupViews::BuildQuit(popupParent);
    GamePopupViews::BuildUnlockQuest(popupParent);
    GamePopupViews::BuildQuest(popupParent);
    GamePopupViews::BuildSetting(popupParent);
    GamePopupViews::BuildExit(popupParent);
    GamePopupViews::BuildError(popupParent);
    GamePopupViews::BuildAlert(popupParent);
    GamePopupViews::BuildEpisodeClear(popupParent);
    GamePopupViews::BuildClaim(popupParent);
    GamePopupViews::BuildStarChest(popupParent);
    GamePopupViews::BuildAddHeart(popupParent);
    GamePopupViews::BuildAddBooster(popupParent);
    // The bound comes from the name table itself, so a name added to kNames gets its card without
    // a change here; with the present four, i runs from 0 to 3.
    for (int i = 0; i < PlaceholderPopup::kNameCount; ++i)
        GamePopupViews::BuildPlaceholder(popupParent, PlaceholderPopup::kNames[i]);
    // The quest toasts drop over the play page and its popups.
    AlertPopupManager::Create(popupParent);
}
