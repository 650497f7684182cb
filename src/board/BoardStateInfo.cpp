/*
 * Copies the state of one cell into plain members when constructed.
 */
#include "board/BoardStateInfo.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GamePiece.h"
#include "platform/Debugger.h"

BoardStateInfo::BoardStateInfo(const Board* board) {
    Larkspire::Diagnostics::Debugger::Assert(board != nullptr,
                                             "BoardStateInfo.BoardStateInfo : board is null");
    // The assert may return, so this check keeps the reads below from a null cell.
    if (!board) return;
    shadedDurability = board->ShadedDurability();
    if (BoardPanel* panel = board->Panel()) {
        pnd = panel->PND();
        panelDurability = panel->Durability();
        panelInfo = panel->Info();
    }
    // The piece is used without a null check, relying on IsFilled to mean that there is one.
    if (board->IsFilled()) {
        GamePiece* piece = board->Piece();
        pd = piece->PD();
        pieceColor = piece->ColorIndex();
        fallBackTime = piece->FallBackTime();
    }
}
