#include "screens/TutorialHandler.h"

#include <utility>

#include "board/Board.h"

bool TutorialHandler::CanMoveBlocks(const Board* b1, const Board* b2) {
    ++canMoveAsks;
    if (!isTutorial) return true;
    if (movableCells.size() != 2 || !b1 || !b2) return false;
    const Point p = b1->PT();
    const Point q = b2->PT();
    return (p == movableCells[0] && q == movableCells[1]) || (p == movableCells[1] && q == movableCells[0]);
}

void TutorialHandler::NextTutorial() {
    isTutorial = false;
    movableCells.clear();
}

void TutorialHandler::SetTutorialLevel(int /*levelIndex*/) {
    NextTutorial();
}

void TutorialHandler::ShowStep(std::vector<Point> movable) {
    isTutorial = true;
    movableCells = std::move(movable);
}
