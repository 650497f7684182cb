#include "screens/popups/GamePopups.h"

#include "metagame/AlertPopupManager.h"
#include "metagame/PiggyBankViews.h"
#include "metagame/ShopViews.h"
#include "screens/popups/DailyWheelPopupView.h"
#include "screens/popups/GamePopupViews.h"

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
    DailyWheelPopupView::Build(popupParent);
    PiggyBankViews::BuildPopup(popupParent);
    ShopViews::BuildPopups(popupParent);
    // The quest toasts drop over the play page and its popups.
    AlertPopupManager::Create(popupParent);
}
