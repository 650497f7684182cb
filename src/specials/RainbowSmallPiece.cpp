/*
 * Hits a list of cells one after another, with delays set by their places in the list.
 */
#include "specials/RainbowSmallPiece.h"

#include "board/Board.h"

void RainbowSmallPiece::DestroyBySequencial(const std::vector<Board*>& boards, float start, float step) {
    for (size_t i = 0; i < boards.size(); ++i) {
        Board* cell = boards[i];
        // A skipped cell still uses up its place: with start 0.3 and step 0.1 the third cell is
        // hit at 0.5 even if the second is passed over.
        if (!cell || cell->State() == Board::STATE::WAIT_DESTROY) continue;
        cell->Hit(false, true, static_cast<float>(i) * step + start, false, nullptr, false, -1, nullptr);
    }
}
