/*
 * Tests whether a panel may take the piece above it, checking the cell's state first so that the
 * piece is read from a filled cell only.
 */
#include "obstacles/PanelFeed.h"

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GamePiece.h"
#include "board/NormalPiece.h"

bool PanelFeed::TakesPieceAbove(Board* bd) {
    Board* top = bd ? bd->Top() : nullptr;
    BoardPanel* panel = bd ? bd->Panel() : nullptr;
    if (!top || !panel || !top->IsFilled() || top->HasCage() || !top->IsStable()) return false;
    GamePiece* piece = top->Piece();
    if (!dynamic_cast<NormalPiece*>(top->PD()) || !piece->Block()) return false;
    return panel->ColorIndex() == top->ColorIndex();
}
