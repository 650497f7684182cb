/*
 * Counts the cells that hold a sugar cookie, or answers 0 without a manager.
 */
#include "obstacles/SugarCookiePiece.h"

#include "board/GameManager.h"

int SugarCookiePiece::BoardCount() const {
    GameManager* gm = GM();
    return gm ? static_cast<int>(gm->GetBoards<SugarCookiePiece>().size()) : 0;
}
