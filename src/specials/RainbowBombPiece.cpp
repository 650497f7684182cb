/*
 * Shows the blast at the piece's cell, hits the cells around it and then counts the goal; a piece
 * without a cell does none of this.
 */
#include "specials/RainbowBombPiece.h"

#include "board/Board.h"
#include "board/GamePiece.h"
#include "specials/EffectManager.h"

void RainbowBombPiece::PerformPower(GamePiece* gp) {
    Board* bd = gp ? gp->Owner() : nullptr;
    if (!bd) return;
    PerformBombPower(bd, 1);
    GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::BOMB, -1);
}

void RainbowBombPiece::PerformBombPower(Board* bd, int radius) {
    if (EffectManager* effects = EffectManager::ins.get_if())
        effects->ShowRainbowBombEffect(bd->Position(), bd->ColorIndex());
    // With a step of 0 the listed cells share one delay, 0.33 s.
    DestroyBySequencial(bd->GetRhombusBoardsFromDistance(radius), startDelay(), 0);
}
