// The cookie-cutter step, last after every settled cascade, and the colour-changer step, once a move.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "obstacles/CookieCutterPanel.h"
#include "obstacles/PanelFeed.h"

// Next works from this list and never adds to it, so a cutter placed later does not cut until the
// list is rebuilt.
void CookieCutterPump::ResetPump() {
    cookieCutters.clear();
    for (Board* bd : GM()->Boards())
        if (BoardPanel* panel = bd->Panel(); panel && dynamic_cast<CookieCutterPanel*>(panel->PND()))
            cookieCutters.push_back(bd);
}

GamePump* CookieCutterPump::Next() {
    GameManager* gm = GM();
    // Finished cells are gathered here and erased after the loop, since erasing from cookieCutters
    // while iterating over it would invalidate the loop's iterators.
    std::vector<Board*> fired;
    for (Board* bd : cookieCutters) {
        BoardPanel* panel = bd->Panel();
        if (!panel || !dynamic_cast<CookieCutterPanel*>(panel->PND())) {
            // Something else took the cell: it no longer cuts.
            fired.push_back(bd);
            continue;
        }
        // A cutter with no suitable piece above stays in the list and is tried again on the next
        // call.
        if (!PanelFeed::TakesPieceAbove(bd)) continue;
        bd->Top()->Hit(false, true, 0, false, nullptr, false, -1, nullptr);
        panel->Destroy(false, true, panel->ColorIndex(), [](bool) {});
        fired.push_back(bd);
    }
    for (Board* bd : fired) cookieCutters.erase(std::find(cookieCutters.begin(), cookieCutters.end(), bd));
    // Clearing the flag here makes the time-bomb step follow once per move; later calls in the
    // same move fall through to the end phase.
    if (gm->playMoved) {
        gm->playMoved = false;
        return gm->timebombPump.get();
    }
    return GetNextPhaseOfEnd();
}

void ColorChangerPump::ResetPump() {
    transformed = false;
    transformCount = 0;
}

GamePump* ColorChangerPump::Next() {
    GameManager* gm = GM();
    if (transformCount > 0) return this;
    if (transformed) {
        transformed = false;
        return gm->switchPump.get();
    }
    // Recolouring waits for the whole board to settle, so it does not touch pieces still moving.
    if (!gm->IsAllBoardStable()) return this;
    for (Board* bd : gm->Boards()) {
        BoardPanel* panel = bd->Panel();
        if (!panel || !dynamic_cast<ColorChangerPanel*>(panel->PND())) continue;
        // A negative colour index marks a piece without a colour, which must not be given one.
        if (!bd->IsFilled() || !bd->PD() || bd->ColorIndex() < 0) continue;
        bd->State(Board::STATE::SWAP);
        ++transformCount;
        bd->ChangeColorPiece(bd->PD(), gm->GetRandomColorIndex(-1));
        --transformCount;
        // The new colour may complete a run, so the cell has to be looked at again.
        bd->IsNeedMatchCheck(true);
    }
    if (transformCount <= 0) return gm->switchPump.get();
    transformed = true;
    return this;
}
