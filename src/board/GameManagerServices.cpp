// Stand-ins until the level set-up and the mechanism services land.
#include "board/GameManager.h"

bool GameManager::NeedBoosterCheck() const {
    return needBoosterCheck && prevState == PUMP_STATE::IDLE;
}
void GameManager::UpdateBoosters() {
    needBoosterCheck = false;
}
void GameManager::EndGame(GAMEOVER_REASON reason) {
    CanMove(false);
    StopAllRoutines();
    GameoverReason = reason;
    State(SLF_GAMESTATE::OVER);
}
void GameManager::ExecuteBonusTime() {}
void GameManager::ExecuteFail() {}
Board* GameManager::GetPortalOfTheOtherSide(Board*) {
    return nullptr;
}
void GameManager::CheckSpecialCreator() {}
void GameManager::SetAvailableDestroyForPancakeFountain() {}
void GameManager::SetAvailableDestroyForLavaCake() {}
