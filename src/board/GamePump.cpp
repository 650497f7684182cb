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
        SLFRelay::FireOnFinishCombo(gm->ComboCount - 1);
        gm->ComboCount = 1;
    }
    if (gm->IsClearedAllMission()) return gm->clearPump.get();
    if (gm->IsOverMoveInScoreMission() && gm->DestroyAllSpecialPiece()) return gm->dropPump.get();
    if (gm->IsFailLevel()) return gm->failPump.get();
    if (TutorialHandler* tutorial = gm->tutorialHandler.get_if()) tutorial->NextTutorial();
    return gm->idlePump.get();
}

namespace {

bool AnyCell(const GameManager& gm, bool (Board::*flag)() const) {
    for (Board* bd : gm.Boards())
        if ((bd->*flag)()) return true;
    return false;
}

}  // namespace

GamePump* TrailerPump::Next() {
    GameManager* gm = GM();
    if (AnyCell(*gm, &Board::IsNeedDropCheck)) return gm->dropPump.get();
    return gm->jamJarPump.get();
}

GamePump* PenguinJumpPump::Next() {
    return GM()->climberSpawnPump.get();
}

GamePump* PenguinSpawnPump::Next() {
    return GM()->conveyorPump.get();
}
