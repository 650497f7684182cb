// The steps round the player's part of a turn: idle, wait-stable, shuffle, and the clear and fail
// steps that end a level.
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePump.h"
#include "engine/core/Time.h"
#include "screens/TutorialHandler.h"

namespace {

// The hint timer stands while a tutorial runs.
bool IsTutorial(const GameManager& gm) {
    const TutorialHandler* tutorial = gm.tutorialHandler.get_if();
    return tutorial && tutorial->IsTutorial();
}

}  // namespace

GamePump* IdlePump::Next() {
    GameManager* gm = GM();
    if (gm->State() == SLF_GAMESTATE::OVER || !gm->IsAllBoardStable() ||
        gm->SelectedItem() != GAME_ITEM::NONE)
        return this;

    GamePump* handOver = nullptr;
    bool hasMove = false;
    for (Board* bd : gm->Boards()) {
        if (bd->IsNeedDropCheck()) {
            handOver = gm->dropPump.get();
            break;
        }
        if (bd->IsNeedMatchCheck()) {
            handOver = gm->matchPump.get();
            break;
        }
        // The move test stops at the first cell that has one.
        if (!hasMove) hasMove = gm->HasCandidatesOfMatch(bd);
    }
    if (handOver) {
        idleTime = gm->suggestionTimer;
        return handOver;
    }

    gm->ComboCount = 1;
    if (gm->State() == SLF_GAMESTATE::PLAY) {
        if (!hasMove) return gm->shufflePump.get();
        if (!IsTutorial(*gm)) idleTime -= engine::Time::deltaTime();
        if (idleTime < 0) {
            idleTime = gm->suggestionTimer;
            if (!gm->SuggestSpecialToSpecialPiece() && !gm->SuggestPiece()) return gm->shufflePump.get();
        }
        if (gm->NeedBoosterCheck()) gm->UpdateBoosters();
    }
    return this;
}

GamePump* WaitStablePump::Next() {
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime <= MinWaitTime || !GM()->IsAllBoardStable() || PumpLock > 0) return this;
    elapsedTime = 0;
    return GM()->idlePump.get();
}

void WaitStablePump::ResetPump() {
    ClearPumpLock();
    elapsedTime = 0;
}

uint64_t WaitStablePump::TakePumpLock() {
    ++PumpLock;
    return pumpLockEpoch;
}

void WaitStablePump::ReleasePumpLock(uint64_t ticket) {
    if (ticket != pumpLockEpoch || PumpLock <= 0) return;
    --PumpLock;
}

void WaitStablePump::ClearPumpLock() {
    PumpLock = 0;
    ++pumpLockEpoch;
}

GamePump* ShufflePump::Next() {
    GameManager* gm = GM();
    if (gm->State() == SLF_GAMESTATE::SHUFFLE) return this;
    if (shuffled) {
        shuffled = false;
        return gm->idlePump.get();
    }
    gm->Shuffle();
    shuffled = true;
    return this;
}

void ShufflePump::ResetPump() {
    shuffled = false;
}

GamePump* ClearPump::Next() {
    GameManager* gm = GM();
    if (gm->State() == SLF_GAMESTATE::BONUS) return gm->dropPump.get();
    if (gm->State() == SLF_GAMESTATE::OVER) return gm->idlePump.get();
    // The routine stands still in FINAL until bonus time sets BONUS.
    gm->State(SLF_GAMESTATE::FINAL);
    gm->ExecuteBonusTime();
    return gm->dropPump.get();
}

GamePump* FailPump::Next() {
    GameManager* gm = GM();
    if (gm->State() == SLF_GAMESTATE::FINAL) return this;
    if (gm->State() == SLF_GAMESTATE::OVER) return gm->idlePump.get();
    gm->State(SLF_GAMESTATE::FINAL);
    gm->ExecuteFail();
    // Back in PLAY when nothing had lost the level: the manager has made its next step current.
    return gm->State() == SLF_GAMESTATE::PLAY ? gm->pump : this;
}
