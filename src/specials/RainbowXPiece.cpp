/*
 * Hits the piece's own cell and the near cells of the four diagonals with one shared delay, while
 * the effect and the sound start at once. A piece without a cell does nothing.
 */
#include "specials/RainbowXPiece.h"

#include "board/Board.h"
#include "board/GamePiece.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/EffectManager.h"

void RainbowXPiece::PerformXPower(GamePiece* gp) {
    Board* bd = gp ? gp->Owner() : nullptr;
    if (!bd) return;
    // By then the piece is gone: the hit reaches what lies under it.
    bd->Hit(false, true, startDelay(), false, nullptr, false, -1, nullptr);
    // Without an effect manager only the picture is left out; the hits and the sound still follow.
    if (EffectManager* effects = EffectManager::ins.get_if()) effects->ShowRainbowXEffect(bd->Position());
    for (SLF_DIRECTION dir :
         {SLF_DIRECTION::UPRIGHT, SLF_DIRECTION::UPLEFT, SLF_DIRECTION::DOWNLEFT, SLF_DIRECTION::DOWNRIGHT})
        DestroyBySequencial(bd->GetBoardsInDirection(dir, kReach), startDelay(), 0);
    OrvModule::LSSound::LSSoundHelper::Play("line");
}
