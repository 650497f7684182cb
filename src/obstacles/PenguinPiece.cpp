/*
 * Connects the penguin's definition to its generator: relay events move the counters,
 * IsChanceOfSpawn tests and spends them, and OnPieceDestroy feeds the goal. The generator's cap
 * rests on Penguin::TotalCount, which the views raise and lower as they are enabled and disabled,
 * so those two calls must stay balanced.
 */
#include "obstacles/PenguinPiece.h"

#include <algorithm>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "modules/sound/LSSoundHelper.h"

using OrvModule::LSSound::LSSoundHelper;

void PenguinPiece::OnEnable() {
    gameReady = SLFRelay::OnGameReady.Subscribe([this] { OnGameReady(); });
    playerMove = SLFRelay::OnPlayerMove.Subscribe([this] { OnPlayerMove(); });
    boardStable = SLFRelay::OnBoardStable.Subscribe([this] { OnBoardStable(); });
}

void PenguinPiece::OnDisable() {
    gameReady = {};
    playerMove = {};
    boardStable = {};
}

PieceGenerator::Settings PenguinPiece::Settings() {
    GameManager* gm = SLFUtils::GM();
    const Data::Level* level = gm ? gm->CurrentLevel.get() : nullptr;
    if (!level) return {};
    // No lower count: a board without penguins still waits for the interval and the budget.
    return {level->climberGenerateInterval, 0, level->climberMaxOnScreen, level->climberGenerateInterval};
}

void PenguinPiece::OnGameReady() {
    generator.Ready(Settings());
}

void PenguinPiece::OnPlayerMove() {
    generator.PlayerMove(Penguin::TotalCount, Settings());
}

void PenguinPiece::OnBoardStable() {
    generator.BoardStable(Settings());
}

bool PenguinPiece::IsChanceOfSpawn() {
    // Allows lifts the minimum of 0 to max(1, 0) = 1, so with no penguin in play it would pass
    // even at a budget of 0; the extra test on spawnableCount refuses that.
    const PieceGenerator::Settings s = Settings();
    // The generator forces a spawn below its minimum; penguins have none, so the budget decides.
    if (!generator.Allows(Penguin::TotalCount, s) || generator.spawnableCount <= 0) return false;
    // This also marks a spawn, which makes the next settled board set the counted moves back to 0.
    generator.Spawn();
    return true;
}

int PenguinPiece::OnPieceDestroy(GamePiece* gp, bool, PieceDefinition*) {
    GameManager* gm = GM();
    if (gm && gp) {
        // The count rises at once, but the change is announced only when the gain animation ends
        // and the guard is still live.
        gm->PenguinMatchCount += 1;
        Board* owner = gp->Owner();
        LevelGuard guard;
        gm->AnimateGainMissionItem(kMissionKey, owner ? owner->Position() : gp->Position(), [guard] {
            if (guard.Live()) SLFRelay::FireOnChangeMissionRemainCount(kMissionKey);
        });
    }
    LSSoundHelper::Play("butterfly", false, 1);
    return destroyScore;
}

void Penguin::OnEnable() {
    ++TotalCount;
}

void Penguin::OnDisable() {
    --TotalCount;
}

void Penguin::SetColor(int colorIndex) {
    Block::SetColor(colorIndex);
    // Cleared first, so a colour outside pieceColor leaves no animator and Play does nothing,
    // instead of driving the previous colour's.
    animator = nullptr;
    if (colorIndex >= 0 && colorIndex < static_cast<int>(pieceColor.size()))
        animator = pieceColor[static_cast<size_t>(colorIndex)]->gameObject().GetComponent<engine::Animator>();
    Play("idle");
}

void Penguin::Play(const char* state) {
    if (animator) animator->Play(state);
}
