/*
 * Chooses the step that follows a finished turn. The checks run in order and the first that
 * applies wins, so collected treasure leads to a refill before the board is announced as stable or
 * any win or loss is tested.
 */
#include "board/GamePump.h"

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "screens/TutorialHandler.h"

GameManager* GamePump::GM() {
    return SLFUtils::GM();
}

GamePump* GamePump::GetNextPhaseOfEnd() {
    GameManager* gm = GM();
    if (gm->CollectTreasure()) return gm->dropPump.get();
    if (gm->State() == SLF_GAMESTATE::PLAY) {
        SLFRelay::FireOnBoardStable();
        // ComboCount starts a turn at 1, so a count of 4 is reported as 3.
        SLFRelay::FireOnFinishCombo(gm->ComboCount - 1);
        gm->ComboCount = 1;
    }
    if (gm->IsClearedAllMission()) return gm->clearPump.get();
    if (gm->IsOverMoveInScoreMission() && gm->DestroyAllSpecialPiece()) return gm->dropPump.get();
    if (gm->IsFailLevel()) return gm->failPump.get();
    if (TutorialHandler* tutorial = gm->tutorialHandler.get_if()) tutorial->NextTutorial();
    return gm->idlePump.get();
}

