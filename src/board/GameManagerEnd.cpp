// The end of play: the game is stopped, continued after a loss, or a lost level ends.
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "engine/core/UniformRandom.h"
#include "obstacles/TimeBombPiece.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

void GameManager::EndGame(GAMEOVER_REASON reason) {
    CanMove(false);
    // Every routine of the manager ends here: the step routine, bonus time and the waits. The
    // board stays as it is, so a continue resumes it; the level generation therefore stays too.
    StopAllRoutines();
    ForgetBonusTime();
    // No routine of the ended game may keep the next turn waiting.
    waitStablePump->ClearPumpLock();
    enabledPump = false;
    GameoverReason = reason;
    State(SLF_GAMESTATE::OVER);
}

void GameManager::ContinueGame(bool hasBoosterPiece) {
    Debugger::Assert(state == SLF_GAMESTATE::OVER, "GameManager.ContinueGame : State is not 'OVER'.");
    if (hasBoosterPiece) {
        boosterPieces = {static_cast<int>(engine::UniformRandom::Range(0, 2) == 0
                                              ? PieceDefinition::PieceType::HORIZONTAL
                                              : PieceDefinition::PieceType::VERTICAL)};
        needBoosterCheck = true;
    }
    ExplodedBomb = false;
    enabledPump = false;
    chainHeld = false;
    EscapedPenguinColor = -1;
    if (DidGameOverByTimeBomb()) TimeBombPiece::AddToEveryCounter(*this, TimeBombPiece::kContinueMoves);
    pump = dropPump.get();
    State(SLF_GAMESTATE::PLAY);
    canMove = true;
    StartRoutine(CoPump());
}

bool GameManager::DidGameOverByTimeBomb() const {
    return TimeBombPiece::AnyRunOut(*this);
}

engine::Routine GameManager::CoFailAfterMoves() {
    // The goal flights of the last move land first.
    co_await engine::WaitSeconds(0.5);
    EndGame(GAMEOVER_REASON::MOVE);
    SLFRelay::FireOnGameOver(false, 0, score);
}

void GameManager::ExecuteFail() {
    if (moves >= AllowedMoves()) {
        // A manager routine, so an EndGame or Reset in the meantime cancels it.
        StartRoutine(CoFailAfterMoves());
        return;
    }
    if (ExplodedBomb) {
        TimeBombPiece::ExplodeRunOut(*this);
        EndGame(GAMEOVER_REASON::TIMEBOMB);
        SLFRelay::FireOnGameOver(false, 0, score);
        return;
    }
    // Nothing lost the level: left as the current step in PLAY, the fail step would end it again.
    Debugger::Assert(false, "GameManager.ExecuteFail : moves are left and no bomb went off; play goes on.");
    pump = idlePump.get();
    State(SLF_GAMESTATE::PLAY);
}
