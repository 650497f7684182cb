// The shuffle: a board without a move gets new colours on its ordinary pieces; pieces never change
// cells. Hidden, recoloured in data only, then shown again one cell a frame.
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PieceDefinition.h"
#include "board/SLFRelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

namespace {

constexpr int kMaxTries = 999;
constexpr const char* kShuffleEffect = "BlockShuffle";

// The puff over a cell as its piece goes or comes back; skipped when the pool has no template.
void ShowShuffleEffect(GameManager& gm, const Board& bd) {
    engine::GameObject* effect = LSPool::GetItem(kShuffleEffect, &gm.transform());
    if (!effect) return;
    effect->transform().SetPosition(bd.Position());
    EffectManager::RecycleAfterSeconds(effect, 0.5f);
}

void ShowPieceView(const Board& bd, bool show) {
    if (GamePiece* gp = bd.Piece())
        if (engine::GameObject* go = gp->GO()) go->SetActive(show);
}

}  // namespace

void GameManager::Shuffle() {
    StartRoutine(CoShuffle());
}

std::vector<Board*> GameManager::GetShuffleBoards() const {
    std::vector<Board*> list;
    for (int y = HEIGHT - 1; y >= 0; --y)
        for (int x = 0; x < WIDTH; ++x) {
            Board* bd = Item(x, y);
            if (!bd || bd->HasCage() || !bd->IsFilled()) continue;
            const PieceDefinition* pd = bd->PD();
            if (pd->isMatchable && !pd->ignoreShuffle) list.push_back(bd);
        }
    return list;
}

bool GameManager::ShuffleColors(const std::vector<Board*>& shuffleList) {
    for (Board* bd : shuffleList) bd->ChangeColorOnlyData(GetRandomColorIndex(-1));
    return IsSuggestablePieces();
}

engine::Routine GameManager::CoShuffle() {
    State(SLF_GAMESTATE::SHUFFLE);
    SLFRelay::FireOnShuffle();
    co_await engine::WaitSeconds(0.2);

    OrvModule::LSSound::LSSoundHelper::Play("shuffle");
    const bool isSuggestablePieces = IsSuggestablePieces();
    const std::vector<Board*> shuffleList = GetShuffleBoards();

    for (Board* bd : shuffleList) {
        ShowShuffleEffect(*this, *bd);
        ShowPieceView(*bd, false);
        co_await engine::NextFrame();
    }

    // A board that already had a move keeps its colours.
    if (!isSuggestablePieces) {
        bool found = false;
        for (int tryCount = 0; tryCount < kMaxTries && !found; ++tryCount) found = ShuffleColors(shuffleList);
        if (!found) {
            // No colouring gives a move: the level is lost, and the pieces stay hidden.
            EndGame(GAMEOVER_REASON::NO_MORE_TO_MATCH);
            SLFRelay::FireOnGameOver(false, 0, score);
            co_return;
        }
    }

    co_await engine::WaitSeconds(0.3);

    PieceDefinition* normal = GetPieceDefinition(PieceDefinition::PieceType::NORMAL);
    Debugger::Assert(normal != nullptr, "GameManager.CoShuffle : no NORMAL piece is registered.");
    for (size_t i = 0; i < shuffleList.size(); ++i) {
        if (i > 0) co_await engine::NextFrame();
        Board* bd = shuffleList[i];
        ShowShuffleEffect(*this, *bd);
        ShowPieceView(*bd, true);
        if (normal && bd->IsFilled()) bd->ResetPiece(normal, bd->ColorIndex());
    }

    if (PlayOverlayHandler* overlay = playOverlayHandler.get_if()) overlay->ShowShuffle(false);
    // A pause that began meanwhile stays; its resume then goes back to play.
    if (state == SLF_GAMESTATE::SHUFFLE)
        State(SLF_GAMESTATE::PLAY);
    else if (state == SLF_GAMESTATE::PAUSE && stateBeforePause == SLF_GAMESTATE::SHUFFLE)
        stateBeforePause = SLF_GAMESTATE::PLAY;
}
