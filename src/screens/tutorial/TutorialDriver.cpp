/*
 * Translates the current tutorial step into data for an automatic player. Both functions first
 * look up the current handler and its step, and give an empty move or a JSON null when either is
 * absent. They read the handler's state and change nothing in it.
 */
#include "screens/tutorial/TutorialDriver.h"

#include "board/BoardTypes.h"
#include "screens/TutorialHandler.h"

namespace {

constexpr int kColumns = 9;

// Cells are numbered row by row, nine to a row: 31 becomes column 4, row 3.
Point Cell(int cell) {
    return Point(cell % kColumns, cell / kColumns);
}

}  // namespace

TutorialMove TutorialDriver::AutoplayMove() {
    TutorialMove move;
    const TutorialHandler* tutorial = TutorialHandler::Current();
    if (!tutorial || !tutorial->IsTutorial()) return move;
    const TutorialHandler::TutorialData* step = tutorial->CurrentTutorial();
    if (!step) return move;
    if (step->tutorialType == TutorialHandler::TYPE::BOARD) {
        // Exactly two movable cells describe a swap, first to second; with any other number the
        // step is passed by pressing next.
        if (step->moveableBlocks && step->moveableBlocks->size() == 2) {
            move.kind = TutorialMove::Kind::Swap;
            move.from = Cell((*step->moveableBlocks)[0]);
            move.to = Cell((*step->moveableBlocks)[1]);
        } else {
            move.kind = TutorialMove::Kind::Press;
            move.press = "next";
        }
        return move;
    }
    switch (step->tutorialItem) {
        case GAME_ITEM::HAMMER:
            // Pre-selected with the step: the cell is all that is left to give.
            if (step->arrowBlock > 0) {
                move.kind = TutorialMove::Kind::Tap;
                move.from = Cell(step->arrowBlock);
            }
            break;
        case GAME_ITEM::SWIPE:
        case GAME_ITEM::VERTICAL:
        case GAME_ITEM::HORIZONTAL:
            move.kind = TutorialMove::Kind::Press;
            move.press = "ok";
            break;
        default:
            break;
    }
    return move;
}

nlohmann::json TutorialDriver::LineState() {
    const TutorialHandler* tutorial = TutorialHandler::Current();
    if (!tutorial || !tutorial->IsTutorial()) return nullptr;
    const TutorialHandler::TutorialData* step = tutorial->CurrentTutorial();
    if (!step) return nullptr;
    // Each inner pair starts with a string, so the JSON library builds an object here, not an
    // array.
    return {{"index", step->levelIndex}, {"step", step->step}};
}
