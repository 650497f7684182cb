// The first of the once-per-move steps: records whether a time bomb still on the board has run out,
// for the end-of-turn decision to lose the level on.
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "obstacles/TimeBombPiece.h"

GamePump* TimebombPump::Next() {
    GameManager* gm = GM();
    gm->ExplodedBomb = TimeBombPiece::AnyRunOut(*gm);
    return gm->snowmanPump.get();
}
